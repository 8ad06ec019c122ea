package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** "debug": answers the session alone. */
public final class DebugCommand extends BridgeCommand {
  public DebugCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    return none();
  }
}
