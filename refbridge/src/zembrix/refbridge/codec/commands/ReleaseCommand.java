package zembrix.refbridge.codec.commands;

import java.util.List;
import net.vyr.console.qrk.InvalidObjectIdException;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** "release" ("projectid", "objectid"): one reference less; answers the count left. */
public final class ReleaseCommand extends BridgeCommand {
  public ReleaseCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Exception {
    int64("projectid");
    long id = int64("objectid");
    long left = context.gateway().table().release(id);
    if (left < 0) {
      throw new InvalidObjectIdException("no object with id " + id);
    }
    return of("result", TpValue.int64(left));
  }
}
