package zembrix.refbridge.codec.commands;

import zembrix.refbridge.codec.Command;

/** "register": the listener object's notifications start. */
public final class RegisterCommand extends ListenerCommand {
  public RegisterCommand(Command record) {
    super(record);
  }

  @Override
  boolean apply(BridgeContext context, long objectId) {
    return context.register(objectId);
  }
}
