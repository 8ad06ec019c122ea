package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** "setfield" ("projectid", "objectid", "fieldname", "value"). */
public final class SetFieldCommand extends BridgeCommand {
  public SetFieldCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    int64("projectid");
    context.gateway().setField(int64("objectid"), text("fieldname"), required("value"));
    return none();
  }
}
