package zembrix.refbridge.script;

import java.util.HashMap;
import java.util.Map;

/**
 * Named holds: a connection waits in one until the test releases it, so a test can delay an
 * answer for exactly as long as it needs without sleeping.
 */
public final class Holds {
  private final Map<String, Integer> waiting = new HashMap<>();
  private final Map<String, Boolean> released = new HashMap<>();
  private boolean cancelled;

  /** Waits until the hold is released; false when all holds were cancelled instead. */
  public synchronized boolean await(String name) throws InterruptedException {
    waiting.merge(name, 1, Integer::sum);
    notifyAll();
    try {
      while (!released.getOrDefault(name, false) && !cancelled) {
        wait();
      }
      return !cancelled;
    } finally {
      waiting.merge(name, -1, Integer::sum);
    }
  }

  public synchronized void release(String name) {
    released.put(name, true);
    notifyAll();
  }

  /** Waits until some connection waits in the hold; false on time-out. */
  public synchronized boolean awaitHeld(String name, long timeoutMs) throws InterruptedException {
    return Waits.until(this, () -> waiting.getOrDefault(name, 0) > 0, timeoutMs);
  }

  /** Lets every waiting connection go and forgets all holds. */
  public synchronized void clear() {
    for (String name : waiting.keySet()) {
      released.put(name, true);
    }
    notifyAll();
    released.keySet().retainAll(waiting.keySet());
  }

  /** Ends every wait for good (the bridge is stopping). */
  public synchronized void cancel() {
    cancelled = true;
    notifyAll();
  }
}
