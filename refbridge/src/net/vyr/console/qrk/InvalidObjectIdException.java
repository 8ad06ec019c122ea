package net.vyr.console.qrk;

/** An object id that the bridge does not hold. */
public class InvalidObjectIdException extends Exception {
  private static final long serialVersionUID = 1L;

  public InvalidObjectIdException(String message) {
    super(message);
  }
}
