package net.vyr.Tolvex;

/** A folder whose files keep versions. */
public class VersionControlFolderNode extends FolderNode {
  public VersionControlFolderNode(String name, Project project) {
    super(name, project);
  }
}
