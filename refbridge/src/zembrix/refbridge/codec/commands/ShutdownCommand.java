package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** "shutdown": the client is about to close this connection; one-way. */
public final class ShutdownCommand extends OneWayCommand {
  public ShutdownCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    context.endConnection();
    return null;
  }
}
