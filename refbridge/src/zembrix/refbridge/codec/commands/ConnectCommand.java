package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.TpValue;

/** "connect": announces a command connection; answers the protocol version. */
public final class ConnectCommand extends BridgeCommand {
  public ConnectCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) {
    context.setConnectionType(0);
    List<Param> params = of("protmajorv", TpValue.int32(Protocol.PROTOCOL_MAJOR));
    params.add(new Param("protminorv", TpValue.int32(Protocol.PROTOCOL_MINOR)));
    return params;
  }
}
