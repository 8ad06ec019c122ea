package net.vyr.Tolvex;

/** The root node of a simulated project. */
public class ProjectNode extends Node {
  public ProjectNode() {
    super("");
  }

  public ProjectNode(String name) {
    super(name);
  }
}
