package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.gateway.Gateway;

/**
 * "execmethod" ("projectid", "objectid", "methodname", "signature", "arg1"...): calls the
 * method on the object; answers its result.
 */
public final class ExecMethodCommand extends BridgeCommand {
  public ExecMethodCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Throwable {
    long projectId = int64("projectid");
    Gateway.Result result = context.gateway().callMethod(
        int64("objectid"), text("methodname"), text("signature"), arguments());
    return context.gateway().values().resultParams(result.declared(), result.value(), projectId);
  }
}
