package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/** Progress of a server operation: keys id, flags, children, node (a node name). */
public class OperationEvent {
  private final EventSpec spec;

  public OperationEvent(String spec) {
    this.spec = new EventSpec(spec);
  }

  public String getID() {
    return spec.text("id") == null ? "" : spec.text("id");
  }

  public int getFlags() {
    return spec.integer("flags");
  }

  public int getChildren() {
    return spec.integer("children");
  }

  public Node getNode() {
    return spec.text("node") == null ? null : new Node(spec.text("node"));
  }
}
