package net.vyr.Tolvex;

/** A deleted folder in the trash can; restorable while it is there. */
public class DeletedFolderNode extends FolderNode implements DeletedItemCommands {
  public DeletedFolderNode(String name, Project project) {
    super(name, project);
  }

  @Override
  public boolean isRestorable() {
    return getParent() != null;
  }
}
