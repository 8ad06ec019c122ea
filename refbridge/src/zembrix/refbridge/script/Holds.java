package zembrix.refbridge.script;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.function.BooleanSupplier;

/**
 * Named holds: a connection waits in one until the test releases it, so a test can delay an
 * answer for exactly as long as it needs without sleeping.
 */
public final class Holds {
  private final Map<String, Integer> waiting = new HashMap<>();
  private final Set<String> released = new HashSet<>();
  /** Counts the clears: a wait begun before the last one is over. */
  private long generation;
  private boolean cancelled;

  /** Waits until the hold is released; false when all holds were cancelled instead. */
  public boolean await(String name) throws InterruptedException {
    return await(name, () -> false);
  }

  /**
   * Waits until the hold is released; false when all holds were cancelled, or when the waiter
   * is abandoned (its connection's process ended) instead: then it does not wait at all.
   * Whoever abandons a waiter wakes the holds after (a clear).
   */
  public synchronized boolean await(String name, BooleanSupplier abandoned)
      throws InterruptedException {
    if (abandoned.getAsBoolean()) {
      return false;
    }
    long begun = generation;
    waiting.merge(name, 1, Integer::sum);
    notifyAll();
    try {
      while (!released.contains(name) && begun == generation && !cancelled) {
        wait();
        if (abandoned.getAsBoolean()) {
          return false;
        }
      }
      return !cancelled;
    } finally {
      waiting.compute(name, (key, count) -> count == 1 ? null : count - 1);
    }
  }

  public synchronized void release(String name) {
    released.add(name);
    notifyAll();
  }

  /** Waits until some connection waits in the hold; false on time-out. */
  public synchronized boolean awaitHeld(String name, long timeoutMs) throws InterruptedException {
    return Waits.until(this, () -> waiting.containsKey(name), timeoutMs);
  }

  /** Lets every waiting connection go and forgets all holds, also the releases given. */
  public synchronized void clear() {
    generation++;
    released.clear();
    notifyAll();
  }

  /** Ends every wait for good (the bridge is stopping). */
  public synchronized void cancel() {
    cancelled = true;
    notifyAll();
  }
}
