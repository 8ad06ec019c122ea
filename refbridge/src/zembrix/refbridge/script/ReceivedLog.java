package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** Every command the bridge received, in the order of arrival, for tests to read back. */
public final class ReceivedLog {
  private final List<String> lines = new ArrayList<>();

  public synchronized void record(int connection, long packetClassId, Command command) {
    StringBuilder line = new StringBuilder();
    line.append(lines.size() + 1).append(' ').append(connection).append(' ')
        .append(String.format("%016X", packetClassId)).append(' ')
        .append(Tokens.escape(command.name));
    for (Param p : command.params) {
      line.append(' ').append(Tokens.escape(p.name())).append(':').append(p.value().typeWord())
          .append(':').append(Tokens.escape(p.value().valueText()));
    }
    if (command.data != null) {
      line.append(" data:bytes:").append(Tokens.hex(command.data));
    }
    lines.add(line.toString());
    notifyAll();
  }

  /** The lines from sequence number {@code from} (1 is the first). */
  public synchronized List<String> from(int from) {
    return new ArrayList<>(lines.subList(Math.min(Math.max(from, 1) - 1, lines.size()),
        lines.size()));
  }

  public synchronized boolean awaitCount(int count, long timeoutMs) throws InterruptedException {
    long end = System.nanoTime() + timeoutMs * 1_000_000L;
    while (lines.size() < count) {
      long left = (end - System.nanoTime()) / 1_000_000L;
      if (left <= 0) {
        return false;
      }
      wait(left);
    }
    return true;
  }

  public synchronized void clear() {
    lines.clear();
  }
}
