package net.vyr.Tolvex;

/** A node the server makes up rather than stores. */
public class VirtualNode extends DbNode {
  public VirtualNode(String name, Project project) {
    super(name, project);
  }
}
