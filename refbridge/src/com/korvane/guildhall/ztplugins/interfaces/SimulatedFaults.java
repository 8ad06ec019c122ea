package com.korvane.guildhall.ztplugins.interfaces;

/**
 * Faults that tests set on the simulated server (the control request FAULT): a full disk while a
 * check-out writes the client's file (which the server removes, or leaves as it stopped), a full
 * disk of the server's storage while a check-in stores its file, and refused check-ins. Off until
 * set; RESET (or "FAULT reset") turns all off.
 */
public final class SimulatedFaults {
  private static volatile long checkoutWriteLimit = -1;
  private static volatile boolean checkoutLeavesPartial;
  private static volatile long checkinWriteLimit = -1;
  private static volatile boolean refuseCheckins;

  private SimulatedFaults() {}

  /**
   * Sets one fault by name ("checkout-short-write" and "checkout-partial-write" bytes,
   * "checkin-short-write" bytes, "refuse-checkin" 0 or 1, "reset").
   */
  public static void set(String name, String value) {
    switch (name) {
      case "checkout-short-write" -> {
        checkoutWriteLimit = Long.parseLong(value);
        checkoutLeavesPartial = false;
      }
      case "checkout-partial-write" -> {
        checkoutWriteLimit = Long.parseLong(value);
        checkoutLeavesPartial = true;
      }
      case "checkin-short-write" -> checkinWriteLimit = Long.parseLong(value);
      case "refuse-checkin" -> refuseCheckins = !"0".equals(value);
      case "reset" -> reset();
      default -> throw new IllegalArgumentException("no fault " + name);
    }
  }

  public static void reset() {
    checkoutWriteLimit = -1;
    checkoutLeavesPartial = false;
    checkinWriteLimit = -1;
    refuseCheckins = false;
  }

  /** Bytes a check-out writes before the disk is full; -1 for no limit. */
  static long checkoutWriteLimit() {
    return checkoutWriteLimit;
  }

  /** Whether a check-out stopped by the full disk leaves what it wrote. */
  static boolean checkoutLeavesPartial() {
    return checkoutLeavesPartial;
  }

  /** Bytes of a check-in that the storage takes before it is full; -1 for no limit. */
  static long checkinWriteLimit() {
    return checkinWriteLimit;
  }

  static boolean refuseCheckins() {
    return refuseCheckins;
  }
}
