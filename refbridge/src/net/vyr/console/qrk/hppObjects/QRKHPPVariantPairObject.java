package net.vyr.console.qrk.hppObjects;

/** Two variant values. */
public final class QRKHPPVariantPairObject {
  private final Object first;
  private final Object second;

  public QRKHPPVariantPairObject(Object first, Object second) {
    this.first = first;
    this.second = second;
  }

  public Object getFirst() {
    return first;
  }

  public Object getSecond() {
    return second;
  }
}
