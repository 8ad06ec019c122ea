package zembrix.refbridge.codec.commands;

import zembrix.refbridge.codec.Command;

/** "unregister": the listener object's notifications stop. */
public final class UnregisterCommand extends ListenerCommand {
  public UnregisterCommand(Command record) {
    super(record);
  }

  @Override
  boolean apply(BridgeContext context, long objectId) {
    return context.unregister(objectId);
  }
}
