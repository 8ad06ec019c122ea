package net.vyr.Tolvex;

/** A file that keeps versions. */
public class VersionControlFileNode extends FileNode {
  public VersionControlFileNode(String name, Project project) {
    super(name, project);
  }
}
