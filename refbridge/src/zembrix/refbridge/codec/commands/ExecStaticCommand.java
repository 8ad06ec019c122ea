package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.gateway.Gateway;

/**
 * "execstatic" ("projectid", "classname", "methodname", "signature", "arg1"...): calls the
 * static method; answers its result.
 */
public final class ExecStaticCommand extends BridgeCommand {
  public ExecStaticCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Throwable {
    long projectId = int64("projectid");
    Gateway.Result result = context.gateway().callStatic(
        text("classname"), text("methodname"), text("signature"), arguments());
    return context.gateway().values().resultParams(result.declared(), result.value(), projectId);
  }
}
