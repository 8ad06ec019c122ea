package net.vyr.Tolvex;

/** A property that could not be read or written. */
public class PropertyException extends CommandFailedException {
  private static final long serialVersionUID = 1L;

  public PropertyException(String message) {
    super(message);
  }
}
