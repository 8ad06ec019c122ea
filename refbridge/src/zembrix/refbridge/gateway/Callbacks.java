package zembrix.refbridge.gateway;

/**
 * The connection that the command being served arrived on, through which the simulated server
 * calls the client's listeners back while the command runs: the listener's peer and the event
 * go to the client as a callback, served on that connection until the client answers.
 */
public final class Callbacks {
  /** A client connection that can call back. */
  public interface Channel {
    /** Sends the callback and serves the client until it answers; the answer's value. */
    int callBack(long listenerId, long methodId, long eventId) throws Exception;

    /** The session that objects handed to the client belong to. */
    int session();
  }

  private static final ThreadLocal<Channel> CURRENT = new ThreadLocal<>();

  private Callbacks() {}

  /** Makes the channel the current thread's; the one before, to give back to {@link #leave}. */
  public static Channel enter(Channel channel) {
    Channel before = CURRENT.get();
    CURRENT.set(channel);
    return before;
  }

  public static void leave(Channel before) {
    CURRENT.set(before);
  }

  /**
   * Calls the client's listener (an object the client holds) with the method id; the event is
   * handed to the client with one reference, which the client releases.
   */
  public static int call(Object listener, long methodId, Object event) throws Exception {
    Channel channel = CURRENT.get();
    if (channel == null) {
      throw new IllegalStateException("no client connection to call back on");
    }
    ObjectTable table = ObjectTable.instance();
    long listenerId = table.idOf(listener);
    if (listenerId == 0) {
      throw new IllegalStateException("the listener is not the client's");
    }
    long eventId = table.handOut(event, 0, channel.session()).objectId;
    return channel.callBack(listenerId, methodId, eventId);
  }
}
