package net.vyr.console.qrk;

/** The bridge-side peer of a client listener; the server calls back through it. */
public class QRKConnectionListener {
  public QRKConnectionListener() {}
}
