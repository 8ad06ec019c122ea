package net.vyr.Tolvex;

/** One version of a version-controlled file. */
public class VersionNode extends DbNode {
  public VersionNode(String name, Project project) {
    super(name, project);
  }
}
