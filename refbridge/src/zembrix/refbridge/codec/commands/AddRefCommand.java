package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** "addref" ("projectid", "objectid"): one more reference; answers the count as "result". */
public final class AddRefCommand extends BridgeCommand {
  public AddRefCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    int64("projectid");
    return of("result", TpValue.int64(context.gateway().table().addRef(int64("objectid"))));
  }
}
