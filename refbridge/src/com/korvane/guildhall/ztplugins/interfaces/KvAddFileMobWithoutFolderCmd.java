package com.korvane.guildhall.ztplugins.interfaces;

import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;

/** The client's "BinaryFile" as a new file of the project's check-in folder; answers it. */
public class KvAddFileMobWithoutFolderCmd extends Command {
  public KvAddFileMobWithoutFolderCmd() {
    parameter("BinaryFile", Kind.STRING);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) throws CommandFailedException {
    Project project = ZtAssets.projectOf(node);
    return ZtAssets.checkIn(project, ZtAssets.unfiledFolder(project), getString("BinaryFile"));
  }
}
