package net.vyr.Tolvex;

import net.vyr.common.Version;

/**
 * What the bridge says of itself: its product, the client-library version it speaks and its
 * product version. Tests make it another product or version with simulate, and restore it with
 * reset.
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
}
