package net.vyr.console.qrk;

import net.vyr.Tolvex.events.FileOperationListener;
import net.vyr.Tolvex.events.OperationListener;
import net.vyr.Tolvex.events.UserListener;

/** The bridge-side peer of a client listener; the server calls back through it. */
public class QRKEventListener implements OperationListener, FileOperationListener, UserListener {
  public QRKEventListener() {}
}
