package net.vyr.Tolvex.events;

/** A change of the project connection's state; key state. */
public class ConnectionEvent {
  private final EventFields fields;

  public ConnectionEvent(String text) {
    this.fields = new EventFields(text);
  }

  public String getState() {
    return fields.text("state") == null ? "" : fields.text("state");
  }
}
