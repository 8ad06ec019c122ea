package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** "instanceof" ("classname", "projectid", "objectid"): answers the bool "instanceof". */
public final class InstanceOfCommand extends BridgeCommand {
  public InstanceOfCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    String className = text("classname");
    int64("projectid");
    return of("instanceof",
        TpValue.bool(context.gateway().instanceOf(int64("objectid"), className)));
  }
}
