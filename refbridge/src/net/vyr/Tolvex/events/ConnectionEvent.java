package net.vyr.Tolvex.events;

/** A change of the project connection's state; key state. */
public class ConnectionEvent {
  private final EventSpec spec;

  public ConnectionEvent(String spec) {
    this.spec = new EventSpec(spec);
  }

  public String getState() {
    return spec.text("state") == null ? "" : spec.text("state");
  }
}
