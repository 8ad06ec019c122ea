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
    // Both files are stored before either becomes a node: a full disk adds neither.
    ZtAssets.Staged binary = ZtAssets.stage(project, folder, getString("BinaryFile"));
    ZtAssets.Staged headframe = null;
    if (has("HeadframeFile")) {
      try {
        headframe = ZtAssets.stage(project, folder, getString("HeadframeFile"));
      } catch (CommandFailedException e) {
        binary.discard();
        throw e;
      }
    }
    FileNode file = binary.commit();
    if (headframe != null) {
      FileNode picture = headframe.commit();
      file.properties().put(HEADFRAME_PROPERTY, picture.getName(), PropertyKey.DEFAULT_FLAGS);
    }
    return file;
  }
}
