package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.gateway.Gateway;

/** "getstatic" ("classname", "fieldname"): answers the static field's value. */
public final class GetStaticCommand extends BridgeCommand {
  public GetStaticCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    Gateway.Result result = context.gateway().getStatic(text("classname"), text("fieldname"));
    return context.gateway().values().resultParams(result.declared(), result.value(), 0);
  }
}
