package zembrix.refbridge;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import zembrix.refbridge.gateway.Gateway;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.script.Holds;
import zembrix.refbridge.script.ReceivedLog;
import zembrix.refbridge.script.ScriptBook;

/** What all connections of the bridge share: the session, the objects and the test hooks. */
public final class Bridge {
  public final BridgeLog log;
  public final ObjectTable table = ObjectTable.instance();
  public final Gateway gateway;
  public final ScriptBook scripts = new ScriptBook();
  public final Holds holds = new Holds();
  public final ReceivedLog received = new ReceivedLog();
  /** Listener objects registered for notifications, by object id, on any connection. */
  public final Set<Long> listeners = ConcurrentHashMap.newKeySet();
  private final AtomicInteger session;
  private final AtomicLong sequence = new AtomicLong(1);
  private final AtomicInteger connections = new AtomicInteger();

  public Bridge(BridgeLog log, int firstSession) {
    this.log = log;
    this.session = new AtomicInteger(firstSession);
    this.gateway = new Gateway(table, session::get);
  }

  public int session() {
    return session.get();
  }

  /** A new session, as a restarted bridge would open. */
  public int newSession() {
    return session.incrementAndGet();
  }

  /** The sequence number of the next message the bridge sends. */
  public long nextSequence() {
    return sequence.getAndIncrement();
  }

  public int nextConnectionNumber() {
    return connections.incrementAndGet();
  }
}
