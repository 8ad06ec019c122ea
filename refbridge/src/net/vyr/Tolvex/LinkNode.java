package net.vyr.Tolvex;

/** A link to another node; reads that forward to the target read the target's properties. */
public class LinkNode extends DbNode {
  private Node target;

  public LinkNode(String name, Project project) {
    super(name, project);
  }

  public synchronized Node getTarget() {
    return target;
  }

  public synchronized void setTarget(Node node) {
    target = node;
  }
}
