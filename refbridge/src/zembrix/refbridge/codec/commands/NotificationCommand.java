package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** "notification" (sent as "notificati"): announces a notification connection; one-way. */
public final class NotificationCommand extends OneWayCommand {
  public NotificationCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    context.setConnectionType(1);
    return null;
  }
}
