package net.vyr.Tolvex;

/** A command that needs the client's session to the server, which it does not have (513). */
public class ServerConnectionFailedException extends CommandFailedException {
  private static final long serialVersionUID = 1L;

  public ServerConnectionFailedException(String message) {
    super(message);
  }
}
