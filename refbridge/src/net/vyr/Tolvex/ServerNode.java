package net.vyr.Tolvex;

/** A simulated asset server, known by its host name. */
public class ServerNode {
  private final String hostName;

  public ServerNode() {
    this("localhost");
  }

  public ServerNode(String hostName) {
    this.hostName = hostName;
  }

  public String getName() {
    return hostName;
  }
}
