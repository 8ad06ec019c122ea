package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/**
 * "getsession" ("request" "get", "glastsesid" the client's last session): answers the client's
 * session as "newsesid": the last one while this bridge process knows it, else a new one, so a
 * client whose last session differs learns that the bridge restarted.
 */
public final class GetSessionCommand extends BridgeCommand {
  public GetSessionCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    String request = text("request");
    if (!request.equals("get")) {
      throw new IllegalArgumentException("getsession with the request \"" + request + "\"");
    }
    return of("newsesid", TpValue.int32(context.openSession(int32("glastsesid"))));
  }
}
