package net.vyr.Tolvex.ref;

/** A lasting name of a simulated server object. */
public class ObjectMoniker {
  private final String text;

  public ObjectMoniker() {
    this("");
  }

  public ObjectMoniker(String text) {
    this.text = text;
  }

  @Override
  public String toString() {
    return text;
  }
}
