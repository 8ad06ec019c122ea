package zembrix.refbridge.codec.commands;

import zembrix.refbridge.gateway.Gateway;

/** What a command needs of the bridge and of the connection it arrived on. */
public interface BridgeContext {
  Gateway gateway();

  /** The session of this connection's client; the bridge's newest before "getsession". */
  int session();

  /** "getsession": the client's session, given the session it last had. */
  int openSession(int lastSession);

  /** "connect" (0) or "notification" (1): what kind of connection the client announced. */
  void setConnectionType(int type);

  /** Listeners the client registered for notifications, by object id. */
  boolean register(long objectId);

  boolean unregister(long objectId);

  /** "shutdown": the connection ends once the command is handled. */
  void endConnection();
}
