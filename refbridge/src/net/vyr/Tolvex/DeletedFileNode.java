package net.vyr.Tolvex;

/** A deleted file in the trash can; restorable while it is there. */
public class DeletedFileNode extends FileNode implements DeletedItemCommands {
  public DeletedFileNode(String name, Project project) {
    super(name, project);
  }

  @Override
  public boolean isRestorable() {
    return getParent() != null;
  }
}
