package zembrix.refbridge;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.Lock;
import java.util.function.IntSupplier;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ProjectLogin;
import net.vyr.Tolvex.SimulatedServer;
import zembrix.refbridge.gateway.Gateway;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.script.Holds;
import zembrix.refbridge.script.ReceivedLog;
import zembrix.refbridge.script.ScriptBook;

/** What all connections of the bridge share: the sessions, the objects and the test hooks. */
public final class Bridge {
  public final BridgeLog log;
  public final ObjectTable table = ObjectTable.instance();
  public final Gateway gateway;
  public final ScriptBook scripts = new ScriptBook();
  public final Holds holds = new Holds();
  public final ReceivedLog received = new ReceivedLog();
  /** Listener objects registered for notifications, by object id, on any connection. */
  public final Set<Long> listeners = ConcurrentHashMap.newKeySet();
  private final Sessions sessions;
  /** The session of the connection that the calling thread serves. */
  private final ThreadLocal<IntSupplier> threadSession = new ThreadLocal<>();
  private final AtomicLong sequence = new AtomicLong(1);
  private final AtomicInteger connections = new AtomicInteger();
  /** The process the bridge is now; each restart makes a new one. */
  private volatile int process;
  /**
   * Set while a restart is under way. Each connection has a lock of its own that it holds while
   * a command acts (see ClientSession), so that commands of different connections share nothing;
   * a restart sets this, then takes every connection's lock, and a command that begins meanwhile
   * waits on {@link #restartEnd} until it is over.
   */
  private volatile boolean restarting;
  private final Object restartEnd = new Object();

  /** firstSession 0 or below: the first session comes from the start time. */
  public Bridge(BridgeLog log, int firstSession) {
    this.log = log;
    this.sessions = new Sessions(firstSession);
    this.gateway = new Gateway(table, this::sessionOfThread);
  }

  /** The newest session. */
  public int session() {
    return sessions.current();
  }

  /** The session of a client that last had `lastSession`. */
  public int openSession(int lastSession) {
    return sessions.open(lastSession);
  }

  /** A new session; the earlier ones end, as if the bridge had restarted. */
  public int newSession() {
    return sessions.renew();
  }

  void bindThread(IntSupplier connectionSession) {
    threadSession.set(connectionSession);
  }

  private int sessionOfThread() {
    IntSupplier bound = threadSession.get();
    return bound == null ? sessions.current() : bound.getAsInt();
  }

  /**
   * From now on the bridge is what a new process on the same ports would be: no client
   * connection, no object, no listener, no log-in and no session of before. The simulated
   * server's projects and storage stay (they are the server's); so do the test's scripts and
   * its log of received commands. The new first session.
   */
  public synchronized int restart() {
    // A dead process runs nothing more: a command of its connections, also one that a hold kept
    // waiting, is not carried out (see ClientSession), and one under way, whose connection is
    // reset first, ends before the table is emptied.
    restarting = true;
    int first;
    List<Lock> quiet = new ArrayList<>();
    try {
      ClientSession.endAll();
      holds.clear();
      ClientSession.quiesceAll(quiet);
      process++;
      first = sessions.restart();
      table.restart();
      listeners.clear();
      for (Project project : SimulatedServer.projects()) {
        ProjectLogin.of(project).logout();
      }
    } finally {
      synchronized (restartEnd) {
        restarting = false;
        restartEnd.notifyAll();
      }
      for (Lock lock : quiet) {
        lock.unlock();
      }
    }
    log.line("restarted: first session " + first);
    return first;
  }

  /** The process the bridge is now; a connection keeps the one it was accepted by. */
  int process() {
    return process;
  }

  /** Whether a restart is under way. */
  boolean restarting() {
    return restarting;
  }

  /** Waits until no restart is under way. */
  void awaitRestartEnd() throws InterruptedException {
    synchronized (restartEnd) {
      while (restarting) {
        restartEnd.wait();
      }
    }
  }

  /** The sequence number of the next message the bridge sends. */
  public long nextSequence() {
    return sequence.getAndIncrement();
  }

  public int nextConnectionNumber() {
    return connections.incrementAndGet();
  }
}
