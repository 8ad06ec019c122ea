package net.vyr.Tolvex;

/** The root node of a simulated project; made on its own it belongs to no project. */
public class ProjectNode extends FolderNode {
  public ProjectNode() {
    this("");
  }

  public ProjectNode(String name) {
    super(name, null);
  }

  public ProjectNode(String name, Project project) {
    super(name, project);
  }
}
