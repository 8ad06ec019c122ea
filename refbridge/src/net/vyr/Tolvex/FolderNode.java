package net.vyr.Tolvex;

/** A folder of a project. */
public class FolderNode extends DbNode {
  public FolderNode(String name, Project project) {
    super(name, project);
  }
}
