package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/** "setstatic" ("classname", "fieldname", "value"). */
public final class SetStaticCommand extends BridgeCommand {
  public SetStaticCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    context.gateway().setStatic(text("classname"), text("fieldname"), required("value"));
    return none();
  }
}
