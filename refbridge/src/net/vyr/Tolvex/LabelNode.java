package net.vyr.Tolvex;

/** A label put on versions. */
public class LabelNode extends DbNode {
  public LabelNode(String name, Project project) {
    super(name, project);
  }
}
