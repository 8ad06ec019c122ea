package net.vyr.Tolvex;

import java.time.format.DateTimeParseException;
import net.vyr.common.Instant;
import net.vyr.common.Version;

/**
 * What the bridge says of itself: its product, the client-library version it speaks and its
 * product version. Tests make it another product or version with simulate, and restore it with
 * reset. It also writes and reads the server's text form of a time: ISO-8601 in UTC, the part
 * below the millisecond as nanoseconds ("2026-03-05T10:15:30.123000456Z").
 */
public final class TolvexUtilities {
  public static final String PRODUCT_NAME = "Guildhall";
  public static final String JQRK_VERSION = "5.0.0.0";
  public static final String PRODUCT_VERSION = "3.0.5.38705";

  private static volatile String productName = PRODUCT_NAME;
  private static volatile String jqrkVersion = JQRK_VERSION;
  private static volatile String productVersion = PRODUCT_VERSION;

  private TolvexUtilities() {}

  public static String getProductName() {
    return productName;
  }

  public static Version getJQRKVersion() {
    return new Version(jqrkVersion);
  }

  public static Version getProductVersion() {
    return new Version(productVersion);
  }

  public static void simulate(String product, String version, String productVersionText) {
    productName = product;
    jqrkVersion = version;
    productVersion = productVersionText;
  }

  public static void reset() {
    simulate(PRODUCT_NAME, JQRK_VERSION, PRODUCT_VERSION);
  }

  /** The server's text of the time; its part below the millisecond must be under 1000000. */
  public static String toServerTime(Instant time) {
    if (time.getNanos() < 0 || time.getNanos() >= 1_000_000) {
      throw new IllegalArgumentException("no sub-millisecond part: " + time.getNanos());
    }
    return java.time.Instant.ofEpochMilli(time.getMillis()).plusNanos(time.getNanos()).toString();
  }

  /** The time of the server's text; no time (null) for the empty text. */
  public static Instant fromServerTime(String text) {
    if (text.isEmpty()) {
      return null;
    }
    try {
      java.time.Instant parsed = java.time.Instant.parse(text);
      return Instant.valueOf(parsed.toEpochMilli(), parsed.getNano() % 1_000_000);
    } catch (DateTimeParseException e) {
      throw new IllegalArgumentException("not a server time: " + text, e);
    }
  }

  /**
   * The child of the node with that name, or the node at a relative path of names joined by "/";
   * null when there is none.
   */
  public static Node findNode(Node node, String name) {
    Node at = node;
    for (String part : name.split("/", -1)) {
      at = at.child(part);
      if (at == null) {
        return null;
      }
    }
    return at;
  }

  /** The root of the node's project; null for a node of no project. */
  public static ProjectNode getProjectNode(Node node) {
    return node.getProject() == null ? null : node.getProject().getRoot();
  }
}
