package net.vyr.Tolvex;

/** A moniker that names no object of the server (any more). */
public class MonikerNotFoundException extends CommandFailedException {
  private static final long serialVersionUID = 1L;

  public MonikerNotFoundException(String message) {
    super(message);
  }
}
