package net.vyr.Tolvex;

/** A command that the server refused, with the server's error code. */
public class ServerCommandFailedException extends CommandFailedException {
  private static final long serialVersionUID = 1L;
  private final int value;

  public ServerCommandFailedException(String message) {
    this(message, 0);
  }

  public ServerCommandFailedException(String message, int value) {
    super(message);
    this.value = value;
  }

  /** The server's error code. */
  public int getValue() {
    return value;
  }
}
