package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/** Progress of a server operation: keys id, flags, children, node (a node name). */
public class OperationEvent {
  private final EventFields fields;

  public OperationEvent(String text) {
    this.fields = new EventFields(text);
  }

  public String getID() {
    return fields.text("id") == null ? "" : fields.text("id");
  }

  public int getFlags() {
    return fields.integer("flags");
  }

  public int getChildren() {
    return fields.integer("children");
  }

  public Node getNode() {
    return fields.text("node") == null ? null : new Node(fields.text("node"));
  }
}
