package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;

/**
 * "execstream" ("projectid", "objectid", "methodname", "datalength", then the raw block): hands
 * the block to the object's method (a byte[] parameter).
 */
public final class ExecStreamCommand extends BridgeCommand {
  public ExecStreamCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Throwable {
    int64("projectid");
    context.gateway().callWithBytes(int64("objectid"), text("methodname"), record.data);
    return none();
  }
}
