package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.gateway.Gateway;

/** "getfield" ("projectid", "objectid", "fieldname"): answers the field's value. */
public final class GetFieldCommand extends BridgeCommand {
  public GetFieldCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    long projectId = int64("projectid");
    Gateway.Result result = context.gateway().getField(int64("objectid"), text("fieldname"));
    return context.gateway().values().resultParams(result.declared(), result.value(), projectId);
  }
}
