package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.BooleanSupplier;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/**
 * Every command the bridge received, in the order of arrival, for tests to read back. Recording
 * can be turned off (a benchmark's millions of calls need no record); the sequence numbers then
 * pause with it.
 *
 * <p>Every client connection records each command it reads, so recording takes no lock: the
 * entries go to a lock-free queue, and only a control request that waits for a count takes the
 * monitor, which a recording connection then enters just to wake it. An entry's sequence number
 * is its place in the queue; the lines are only built when a test reads them.
 */
public final class ReceivedLog {
  /** One received command and how often it was executed. */
  private record Entry(int connection, long packetClassId, Command command,
      AtomicInteger executions) {}

  /** What one CLEAR empties: a command that races a CLEAR lands in the record it replaced. */
  private static final class Record {
    final ConcurrentLinkedQueue<Entry> entries = new ConcurrentLinkedQueue<>();
    final AtomicInteger count = new AtomicInteger();
    // How often each recorded command was executed: a test of retries checks that nothing the
    // bridge acted on was acted on twice, which the received log alone cannot tell. A command
    // has no equality of its own: the map finds it by identity.
    final Map<Command, AtomicInteger> executions = new ConcurrentHashMap<>();
  }

  private volatile Record current = new Record();
  private volatile boolean recording = true;
  // Connections a drop step has closed: after a drop the client's next call is only certain to
  // see the close once it has happened, which a test may wait for.
  private final AtomicInteger dropped = new AtomicInteger();
  /** Control requests waiting on the monitor for a count; while none, counting wakes nobody. */
  private volatile int waiters;

  public void record(int connection, long packetClassId, Command command) {
    if (!recording) {
      return;
    }
    Record record = current;
    AtomicInteger executions = new AtomicInteger();
    record.executions.put(command, executions);
    record.entries.add(new Entry(connection, packetClassId, command, executions));
    record.count.incrementAndGet();
    wakeWaiters();
  }

  /**
   * A waiter registers before it reads its count, and a change reads the waiters after it
   * counted: one of the two sees the other (both are volatile), so no wake-up is lost.
   */
  private void wakeWaiters() {
    if (waiters > 0) {
      synchronized (this) {
        notifyAll();
      }
    }
  }

  /** The command, received before, is about to be executed (its outcome does not matter). */
  public void executed(Command command) {
    AtomicInteger executions = current.executions.get(command);
    if (executions != null) {
      executions.incrementAndGet();
    }
  }

  /** From sequence number {@code from} on, "seq times" per command, as EXECUTED lists them. */
  public List<String> executedFrom(int from) {
    List<String> lines = new ArrayList<>();
    int seq = 0;
    for (Iterator<Entry> it = current.entries.iterator(); it.hasNext();) {
      Entry entry = it.next();
      if (++seq >= from) {
        lines.add(seq + " " + entry.executions().get());
      }
    }
    return lines;
  }

  public void setRecording(boolean on) {
    recording = on;
  }

  /** Commands recorded since the start or the last CLEAR. */
  public int count() {
    return current.count.get();
  }

  /** The lines from sequence number {@code from} (1 is the first), as RECEIVED lists them. */
  public List<String> from(int from) {
    List<String> lines = new ArrayList<>();
    int seq = 0;
    for (Iterator<Entry> it = current.entries.iterator(); it.hasNext();) {
      Entry entry = it.next();
      if (++seq >= from) {
        lines.add(line(seq, entry));
      }
    }
    return lines;
  }

  private static String line(int seq, Entry e) {
    StringBuilder line = new StringBuilder();
    line.append(seq).append(' ').append(e.connection()).append(' ')
        .append(String.format("%016X", e.packetClassId())).append(' ')
        .append(Tokens.escape(e.command().name));
    for (Param p : e.command().params) {
      line.append(' ').append(Tokens.escape(p.name())).append(':').append(p.value().typeWord())
          .append(':').append(Tokens.escape(p.value().valueText()));
    }
    if (e.command().data != null) {
      line.append(" data:bytes:").append(Tokens.hex(e.command().data));
    }
    return line.toString();
  }

  public boolean awaitCount(int count, long timeoutMs) throws InterruptedException {
    return await(() -> count() >= count, timeoutMs);
  }

  /** A drop step closed its connection. */
  public void dropped() {
    dropped.incrementAndGet();
    wakeWaiters();
  }

  public int droppedCount() {
    return dropped.get();
  }

  public boolean awaitDropped(int count, long timeoutMs) throws InterruptedException {
    return await(() -> dropped.get() >= count, timeoutMs);
  }

  private synchronized boolean await(BooleanSupplier condition, long timeoutMs)
      throws InterruptedException {
    waiters++;
    try {
      return Waits.until(this, condition, timeoutMs);
    } finally {
      waiters--;
    }
  }

  public void clear() {
    current = new Record();
  }
}
