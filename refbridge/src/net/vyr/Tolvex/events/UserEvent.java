package net.vyr.Tolvex.events;

import net.vyr.Tolvex.Node;

/**
 * A question to the user: keys id, message, flags, default, options (joined by ","), node.
 */
public class UserEvent {
  private final EventSpec spec;

  public UserEvent(String spec) {
    this.spec = new EventSpec(spec);
  }

  public String getID() {
    return spec.text("id") == null ? "" : spec.text("id");
  }

  public String getMessage() {
    return spec.text("message") == null ? "" : spec.text("message");
  }

  public int getFlags() {
    return spec.integer("flags");
  }

  public int getDefOption() {
    return spec.integer("default");
  }

  public String[] getOptions() {
    return spec.list("options");
  }

  public Node getNode() {
    return spec.text("node") == null ? null : new Node(spec.text("node"));
  }
}
