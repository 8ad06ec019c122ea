package net.vyr.console.qrk.hppObjects;

import java.util.List;

/** Pairs of values that travel to the client as one list of variant pairs. */
public final class QRKHPPVariantPairList {
  private final List<QRKHPPVariantPairObject> pairs;

  public QRKHPPVariantPairList(List<QRKHPPVariantPairObject> pairs) {
    this.pairs = List.copyOf(pairs);
  }

  public List<QRKHPPVariantPairObject> getPairs() {
    return pairs;
  }
}
