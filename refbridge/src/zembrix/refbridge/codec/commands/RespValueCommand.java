package zembrix.refbridge.codec.commands;

import zembrix.refbridge.codec.Command;

/** "respvalue": one-way; the bridge only records it. */
public final class RespValueCommand extends OneWayCommand {
  public RespValueCommand(Command record) {
    super(record);
  }
}
