package net.vyr.Tolvex;

/** A folder inside the trash can. */
public class DeletedItemsSubLevelFolderNode extends DeletedItemsFolderNode {
  public DeletedItemsSubLevelFolderNode(String name, Project project) {
    super(name, project);
  }
}
