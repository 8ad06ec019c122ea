package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** "register" and "unregister" ("projectid", "objectid" of a listener object): "success". */
abstract class ListenerCommand extends BridgeCommand {
  ListenerCommand(Command record) {
    super(record);
  }

  /** Registers or unregisters the listener of that object id; whether it took effect. */
  abstract boolean apply(BridgeContext context, long objectId);

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    int64("projectid");
    long id = int64("objectid");
    context.gateway().table().get(id);
    return of("success", TpValue.bool(apply(context, id)));
  }
}
