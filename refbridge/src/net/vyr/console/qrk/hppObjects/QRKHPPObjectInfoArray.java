package net.vyr.console.qrk.hppObjects;

import java.util.List;
import zembrix.refbridge.codec.ObjectRef;

/** A list of object references sent by the client (its releases, for one). */
public final class QRKHPPObjectInfoArray {
  private final List<ObjectRef> infos;

  public QRKHPPObjectInfoArray(List<ObjectRef> infos) {
    this.infos = List.copyOf(infos);
  }

  public List<ObjectRef> getInfos() {
    return infos;
  }

  public int size() {
    return infos.size();
  }
}
