package zembrix.refbridge;

import java.util.HashSet;
import java.util.Set;

/**
 * The bridge's sessions. A client that names a session of this process in "glastsesid" keeps it;
 * any other gets a session of its own, so two clients never share one. A process (or a restart)
 * begins where no earlier process can have been: at its start time in milliseconds, kept in the
 * positive int32 range with room above it for the sessions it hands out.
 */
final class Sessions {
  /** Sessions a process may hand out above its first before the range wraps. */
  private static final int ROOM = 1 << 20;

  private final Set<Integer> live = new HashSet<>();
  /** The newest session; a client without one of this process takes it first. */
  private int current;
  private boolean currentTaken;
  private int next;

  Sessions(int first) {
    begin(first > 0 ? first : fromClock());
  }

  private static int fromClock() {
    return 1 + (int) (System.currentTimeMillis() % (Integer.MAX_VALUE - ROOM));
  }

  private void begin(int first) {
    live.clear();
    current = first;
    currentTaken = false;
    next = first == Integer.MAX_VALUE ? 1 : first + 1;
  }

  synchronized int current() {
    return current;
  }

  /** The session for a client that last had `lastSession` ("getsession"). */
  synchronized int open(int lastSession) {
    if (live.contains(lastSession)) {
      return lastSession;
    }
    if (currentTaken) {
      current = take();
    }
    currentTaken = true;
    live.add(current);
    return current;
  }

  /** A new current session; the earlier ones end, as if the bridge had restarted. */
  synchronized int renew() {
    live.clear();
    current = take();
    currentTaken = false;
    return current;
  }

  /** Begins again as a new process would, above every session handed out so far. */
  synchronized int restart() {
    int clock = fromClock();
    begin(clock > next ? clock : next);
    return current;
  }

  private int take() {
    int session = next;
    next = session == Integer.MAX_VALUE ? 1 : session + 1;
    return session;
  }
}
