package net.vyr.console.qrk.hppObjects;

import java.util.ArrayList;
import java.util.List;

/** An array of variant values as the client sends and reads them. */
public final class QRKHPPVariantArrayObject {
  private final List<Object> values;

  public QRKHPPVariantArrayObject(List<Object> values) {
    this.values = new ArrayList<>(values);
  }

  public List<Object> getValues() {
    return values;
  }

  public int size() {
    return values.size();
  }
}
