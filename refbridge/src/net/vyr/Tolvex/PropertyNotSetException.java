package net.vyr.Tolvex;

/** A property read that found no value. */
public class PropertyNotSetException extends PropertyException {
  private static final long serialVersionUID = 1L;

  public PropertyNotSetException(String message) {
    super(message);
  }
}
