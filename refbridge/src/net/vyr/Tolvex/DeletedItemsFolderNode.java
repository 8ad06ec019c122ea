package net.vyr.Tolvex;

/** A folder of the project's trash can. */
public class DeletedItemsFolderNode extends FolderNode {
  public DeletedItemsFolderNode(String name, Project project) {
    super(name, project);
  }
}
