package com.korvane.guildhall.ztplugins.interfaces;

import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.ServerCommandFailedException;
import net.vyr.Tolvex.commands.Command;

/**
 * The asset by "Id" (its mob id, node number or path) or else by "Moniker" (its path): with
 * "Type" "node" only found; with "aaf" its media, with "jpg" the picture beside it (the file of
 * the same name ending in ".jpg"), written to the client's "OutputFile". Answers the asset.
 */
public class KvCheckoutCmd extends Command {
  public KvCheckoutCmd() {
    parameter("Type", Kind.STRING);
    parameter("Id", Kind.STRING);
    parameter("Moniker", Kind.STRING);
    parameter("OutputFile", Kind.STRING);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) throws CommandFailedException {
    Project project = ZtAssets.projectOf(node);
    Node asset = has("Id") ? ZtAssets.byId(project, getString("Id"))
        : ZtAssets.byMoniker(project, getString("Moniker"));
    String type = getString("Type") == null ? "" : getString("Type");
    if (type.equalsIgnoreCase("node")) {
      return asset;
    }
    String output = getString("OutputFile");
    if (output == null) {
      throw new CommandFailedException("The check-out needs an OutputFile");
    }
    if (type.equalsIgnoreCase("jpg")) {
      String name = asset.getName();
      int dot = name.lastIndexOf('.');
      String pictureName = (dot > 0 ? name.substring(0, dot) : name) + ".jpg";
      Node picture = asset.getParent() == null ? null
          : ZtAssets.childIgnoringCase(asset.getParent(), pictureName);
      if (picture == null) {
        throw new ServerCommandFailedException("The asset " + asset.getPath() + " has no picture",
            518);
      }
      ZtAssets.writeOut(ZtAssets.contentOf(picture), output);
    } else {
      ZtAssets.writeOut(ZtAssets.contentOf(asset), output);
    }
    return asset;
  }
}
