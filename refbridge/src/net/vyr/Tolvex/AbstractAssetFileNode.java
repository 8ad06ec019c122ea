package net.vyr.Tolvex;

/** An asset whose media are other files. */
public class AbstractAssetFileNode extends FileNode {
  public AbstractAssetFileNode(String name, Project project) {
    super(name, project);
  }
}
