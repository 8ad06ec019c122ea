package com.korvane.guildhall.ztplugins.interfaces;

import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.FileNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;

/**
 * The client's "BinaryFile" as a new file of the folder the command runs on, with the
 * "HeadframeFile" picture, when given, beside it and named in the file's "Headframe" property;
 * answers the new file.
 */
public class KvCheckinFolderCmd extends Command {
  public static final String HEADFRAME_PROPERTY = "Headframe";

  public KvCheckinFolderCmd() {
    parameter("BinaryFile", Kind.STRING);
    parameter("HeadframeFile", Kind.STRING);
  }

  @Override
  public Object execute(ResponseHandler handler, Node folder) throws CommandFailedException {
    Project project = ZtAssets.projectOf(folder);
    FileNode file = ZtAssets.checkIn(project, folder, getString("BinaryFile"));
    if (has("HeadframeFile")) {
      FileNode picture = ZtAssets.checkIn(project, folder, getString("HeadframeFile"));
      file.properties().put(HEADFRAME_PROPERTY, picture.getName(), PropertyKey.DEFAULT_FLAGS);
    }
    return file;
  }
}
