package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicInteger;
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
  private record Entry(int connection, long packetClassId, Command command) {}

  /** What one CLEAR empties: a command that races a CLEAR lands in the record it replaced. */
  private static final class Record {
    final ConcurrentLinkedQueue<Entry> entries = new ConcurrentLinkedQueue<>();
    final AtomicInteger count = new AtomicInteger();
  }

  private volatile Record current = new Record();
  private volatile boolean recording = true;
  /** Control requests waiting in {@link #awaitCount}; while none, recording wakes nobody. */
  private volatile int waiters;

  public void record(int connection, long packetClassId, Command command) {
    if (!recording) {
      return;
    }
    Record record = current;
    record.entries.add(new Entry(connection, packetClassId, command));
    record.count.incrementAndGet();
    // A waiter registers before it reads the count, and this reads the waiters after counting:
    // one of the two sees the other (both are volatile), so no wake-up is lost.
    if (waiters > 0) {
      synchronized (this) {
        notifyAll();
      }
    }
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

  public synchronized boolean awaitCount(int count, long timeoutMs) throws InterruptedException {
    waiters++;
    try {
      return Waits.until(this, () -> count() >= count, timeoutMs);
    } finally {
      waiters--;
    }
  }

  public void clear() {
    current = new Record();
  }
}
