package net.vyr.Tolvex;

/** A log-in that the server refused. */
public class AuthentificationFailedException extends ServerCommandFailedException {
  private static final long serialVersionUID = 1L;

  public AuthentificationFailedException(String message) {
    super(message);
  }

  public AuthentificationFailedException(String message, int value) {
    super(message, value);
  }
}
