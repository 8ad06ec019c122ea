package com.korvane.guildhall.ztplugins.interfaces;

import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.FolderNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;

/**
 * The folder at the "PathList" below the project's root, missing folders made on the way (empty
 * names are skipped); answers the last one.
 */
public class KvCreateFolderCmd extends Command {
  public KvCreateFolderCmd() {
    parameter("PathList", Kind.STRINGS);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) throws CommandFailedException {
    Project project = ZtAssets.projectOf(node);
    Node at = project.getRoot();
    for (Object part : getAll("PathList")) {
      String name = part.toString();
      if (name.isEmpty()) {
        continue;
      }
      Node next = ZtAssets.childIgnoringCase(at, name);
      if (next == null) {
        next = project.create(at, FolderNode.class, name);
      } else if (!(next instanceof FolderNode)) {
        throw new CommandFailedException(next.getPath() + " is not a folder");
      }
      at = next;
    }
    return at;
  }
}
