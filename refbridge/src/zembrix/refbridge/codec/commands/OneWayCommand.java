package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** A command that the client sends without waiting for an answer. */
abstract class OneWayCommand extends BridgeCommand {
  OneWayCommand(Command record) {
    super(record);
  }

  @Override
  public final boolean isOneWay() {
    return true;
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    return null;
  }
}
