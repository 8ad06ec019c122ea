package net.vyr.Tolvex;

/** The project's trash can. */
public class DeletedItemsTopLevelFolderNode extends DeletedItemsFolderNode {
  public DeletedItemsTopLevelFolderNode(String name, Project project) {
    super(name, project);
  }
}
