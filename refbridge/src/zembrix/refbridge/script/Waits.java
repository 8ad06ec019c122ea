package zembrix.refbridge.script;

import java.util.function.BooleanSupplier;

/** Bounded waits on a monitor that the caller holds, for the control requests that wait. */
final class Waits {
  private Waits() {}

  /** Waits on lock until the condition holds; false when the time ran out first. */
  static boolean until(Object lock, BooleanSupplier condition, long timeoutMs)
      throws InterruptedException {
    long end = System.nanoTime() + timeoutMs * 1_000_000L;
    while (!condition.getAsBoolean()) {
      long left = (end - System.nanoTime()) / 1_000_000L;
      if (left <= 0) {
        return false;
      }
      lock.wait(left);
    }
    return true;
  }
}
