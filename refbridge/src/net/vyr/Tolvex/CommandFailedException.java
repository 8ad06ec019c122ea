package net.vyr.Tolvex;

/** A server command that failed. */
public class CommandFailedException extends Exception {
  private static final long serialVersionUID = 1L;

  public CommandFailedException(String message) {
    super(message);
  }
}
