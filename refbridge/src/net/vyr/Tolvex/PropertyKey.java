package net.vyr.Tolvex;

/** The key of a node property, by its name. */
public class PropertyKey {
  private final String name;

  public PropertyKey() {
    this("");
  }

  public PropertyKey(String name) {
    this.name = name;
  }

  public String getName() {
    return name;
  }
}
