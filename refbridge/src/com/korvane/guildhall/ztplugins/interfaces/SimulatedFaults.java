package com.korvane.guildhall.ztplugins.interfaces;

/**
 * Faults that tests set on the simulated server (the control request FAULT): a full disk while a
 * check-out writes, and refused check-ins. Off until set; RESET (or "FAULT reset") turns all off.
 */
public final class SimulatedFaults {
  private static volatile long checkoutWriteLimit = -1;
  private static volatile boolean refuseCheckins;

  private SimulatedFaults() {}

  /** Sets one fault by name ("checkout-short-write" bytes, "refuse-checkin" 0 or 1, "reset"). */
  public static void set(String name, String value) {
    switch (name) {
      case "checkout-short-write" -> checkoutWriteLimit = Long.parseLong(value);
      case "refuse-checkin" -> refuseCheckins = !"0".equals(value);
      case "reset" -> reset();
      default -> throw new IllegalArgumentException("no fault " + name);
    }
  }

  public static void reset() {
    checkoutWriteLimit = -1;
    refuseCheckins = false;
  }

  /** Bytes a check-out writes before the disk is full; -1 for no limit. */
  static long checkoutWriteLimit() {
    return checkoutWriteLimit;
  }

  static boolean refuseCheckins() {
    return refuseCheckins;
  }
}
