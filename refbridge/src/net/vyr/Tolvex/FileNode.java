package net.vyr.Tolvex;

/** A file of a project; its content is its local file in the storage folder. */
public class FileNode extends DbNode {
  public FileNode(String name, Project project) {
    super(name, project);
  }
}
