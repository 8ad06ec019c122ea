package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/**
 * Every command the bridge received, in the order of arrival, for tests to read back. Recording
 * can be turned off (a benchmark's millions of calls need no record); the sequence numbers then
 * pause with it.
 */
public final class ReceivedLog {
  private record Entry(int connection, long packetClassId, Command command) {}

  private final List<Entry> entries = new ArrayList<>();
  // How often each recorded command was executed: a test of retries checks that nothing the
  // bridge acted on was acted on twice, which the received log alone cannot tell.
  private final Map<Command, int[]> executions = new IdentityHashMap<>();
  private boolean recording = true;
  // Connections a drop step has closed: after a drop the client's next call is only certain to
  // see the close once it has happened, which a test may wait for.
  private int dropped;

  public synchronized void record(int connection, long packetClassId, Command command) {
    if (!recording) {
      return;
    }
    entries.add(new Entry(connection, packetClassId, command));
    executions.put(command, new int[1]);
    notifyAll();
  }

  /** The command, received before, is about to be executed (its outcome does not matter). */
  public synchronized void executed(Command command) {
    int[] count = executions.get(command);
    if (count != null) {
      count[0]++;
    }
  }

  /** From sequence number {@code from} on, "seq times" per command, as EXECUTED lists them. */
  public synchronized List<String> executedFrom(int from) {
    List<String> lines = new ArrayList<>();
    for (int i = Math.max(from, 1) - 1; i < entries.size(); i++) {
      lines.add((i + 1) + " " + executions.get(entries.get(i).command())[0]);
    }
    return lines;
  }

  public synchronized void setRecording(boolean on) {
    recording = on;
  }

  /** The lines from sequence number {@code from} (1 is the first), as RECEIVED lists them. */
  public synchronized List<String> from(int from) {
    List<String> lines = new ArrayList<>();
    for (int i = Math.max(from, 1) - 1; i < entries.size(); i++) {
      lines.add(line(i + 1, entries.get(i)));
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
    return Waits.until(this, () -> entries.size() >= count, timeoutMs);
  }

  /** A drop step closed its connection. */
  public synchronized void dropped() {
    dropped++;
    notifyAll();
  }

  public synchronized int droppedCount() {
    return dropped;
  }

  public synchronized boolean awaitDropped(int count, long timeoutMs) throws InterruptedException {
    return Waits.until(this, () -> dropped >= count, timeoutMs);
  }

  public synchronized void clear() {
    entries.clear();
    executions.clear();
  }
}
