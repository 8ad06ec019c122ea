package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** "register" ("projectid", "objectid" of a listener object): answers "success". */
public final class RegisterCommand extends BridgeCommand {
  public RegisterCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    int64("projectid");
    long id = int64("objectid");
    context.gateway().table().get(id);
    return of("success", TpValue.bool(context.register(id)));
  }
}
