package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/**
 * A question to the user: keys id, message, flags, default, options (joined by ","), node.
 */
public class UserEvent {
  private final EventFields fields;

  public UserEvent(String text) {
    this.fields = new EventFields(text);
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
    return fields.text("node") == null ? null : new Node(fields.text("node"));
  }
}
