package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/**
 * A question to the user: keys id, message, flags, default, options (joined by ","), node.
 */
public class UserEvent {
  private final EventFields fields;
  private final Node node;

  public UserEvent(String text) {
    this(text, null);
  }

  /** With the node itself in place of a node named by the text. */
  public UserEvent(String text, Node node) {
    this.fields = new EventFields(text);
    this.node = node;
  }

  public String getID() {
    return fields.text("id") == null ? "" : fields.text("id");
  }

  public String getMessage() {
    return fields.text("message") == null ? "" : fields.text("message");
  }

  public int getFlags() {
    return fields.integer("flags");
  }

  public int getDefOption() {
    return fields.integer("default");
  }

  public String[] getOptions() {
    return fields.list("options");
  }

  public Node getNode() {
    if (node != null) {
      return node;
    }
    return fields.text("node") == null ? null : new Node(fields.text("node"));
  }
}
