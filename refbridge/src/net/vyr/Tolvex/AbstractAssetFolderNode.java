package net.vyr.Tolvex;

/** A folder that stands for an asset. */
public class AbstractAssetFolderNode extends FolderNode {
  public AbstractAssetFolderNode(String name, Project project) {
    super(name, project);
  }
}
