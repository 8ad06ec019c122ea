package net.vyr.Tolvex;

/** A property read that found a value of another type. */
public class PropertyTypeException extends PropertyException {
  private static final long serialVersionUID = 1L;

  public PropertyTypeException(String message) {
    super(message);
  }
}
