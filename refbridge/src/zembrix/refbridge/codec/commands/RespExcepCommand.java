package zembrix.refbridge.codec.commands;

import zembrix.refbridge.codec.Command;

/** "respexcep": one-way; the bridge only records it. */
public final class RespExcepCommand extends OneWayCommand {
  public RespExcepCommand(Command record) {
    super(record);
  }
}
