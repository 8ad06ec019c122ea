package zembrix.refbridge.gateway;

import java.util.function.Supplier;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.TpValue;

/**
 * The session of the client whose command this thread serves, as the client sent it
 * ("sessionid"). The simulated server keeps what belongs to one client (its log-ins) by it, as a
 * server keeps it per client session: two clients on one bridge stay apart.
 */
public final class CallerSession {
  /** The session of a thread that serves no client command (the control channel). */
  public static final int NONE = 0;

  private static final ThreadLocal<Integer> CURRENT = ThreadLocal.withInitial(() -> NONE);

  private CallerSession() {}

  /** The command's client from now on, for this thread. */
  public static void enter(Command command) {
    TpValue id = command.get("sessionid");
    CURRENT.set(id != null && id.isInteger() ? (int) id.asLong() : NONE);
  }

  public static int current() {
    return CURRENT.get();
  }

  /** The action's result, run as a command of the session (for tests). */
  public static <T> T as(int session, Supplier<T> action) {
    int before = CURRENT.get();
    CURRENT.set(session);
    try {
      return action.get();
    } finally {
      CURRENT.set(before);
    }
  }
}
