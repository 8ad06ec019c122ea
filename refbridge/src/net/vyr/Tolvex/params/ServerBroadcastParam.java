package net.vyr.Tolvex.params;

/** The settings of a search for servers by broadcast; the simulated network needs none. */
public class ServerBroadcastParam {
  public ServerBroadcastParam() {}
}
