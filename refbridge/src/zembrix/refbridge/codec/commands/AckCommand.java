package zembrix.refbridge.codec.commands;

import zembrix.refbridge.codec.Command;

/** "ack": one-way; the bridge only records it. */
public final class AckCommand extends OneWayCommand {
  public AckCommand(Command record) {
    super(record);
  }
}
