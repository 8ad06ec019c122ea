package net.vyr.console.qrk;

import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairList;

/** The answer of a property call on node collections; its result travels as variant pairs. */
public final class NodePropertiesResult {
  private final QRKHPPVariantPairList result;

  NodePropertiesResult(QRKHPPVariantPairList result) {
    this.result = result;
  }

  public QRKHPPVariantPairList getResult() {
    return result;
  }
}
