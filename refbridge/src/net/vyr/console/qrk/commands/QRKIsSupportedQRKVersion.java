package net.vyr.console.qrk.commands;

import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.TolvexUtilities;
import net.vyr.Tolvex.commands.Command;

/** Whether the bridge speaks the client-library version of the "qrkVersion" parameter. */
public final class QRKIsSupportedQRKVersion extends Command {
  public QRKIsSupportedQRKVersion() {
    parameter("qrkVersion", Kind.STRING);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) {
    return Boolean.valueOf(TolvexUtilities.getJQRKVersion().toString().equals(getString("qrkVersion")));
  }
}
