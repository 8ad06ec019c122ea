package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/** Progress of a server operation: keys id, flags, children, node (a node name). */
public class OperationEvent {
  private final EventFields fields;
  private final Node node;

  public OperationEvent(String text) {
    this(text, null);
  }

  /** With the node itself in place of a node named by the text. */
  public OperationEvent(String text, Node node) {
    this.fields = new EventFields(text);
    this.node = node;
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
    if (node != null) {
      return node;
    }
    return fields.text("node") == null ? null : new Node(fields.text("node"));
  }
}
