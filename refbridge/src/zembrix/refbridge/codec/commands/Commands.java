package zembrix.refbridge.codec.commands;

import java.util.Map;
import java.util.function.Function;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Protocol;

/** The commands the bridge answers, by op code. */
public final class Commands {
  private Commands() {}

  private static final Map<String, Function<Command, BridgeCommand>> BY_OPCODE = Map.ofEntries(
      Map.entry(Protocol.ACK, AckCommand::new),
      Map.entry(Protocol.ADDREF, AddRefCommand::new),
      Map.entry(Protocol.CONNECT, ConnectCommand::new),
      Map.entry(Protocol.DEBUG, DebugCommand::new),
      Map.entry(Protocol.EXECMETHOD, ExecMethodCommand::new),
      Map.entry(Protocol.EXECSTATIC, ExecStaticCommand::new),
      Map.entry(Protocol.EXECSTREAM, ExecStreamCommand::new),
      Map.entry(Protocol.GETFIELD, GetFieldCommand::new),
      Map.entry(Protocol.GETSESSION, GetSessionCommand::new),
      Map.entry(Protocol.GETSTATIC, GetStaticCommand::new),
      Map.entry(Protocol.INSTANCEOF, InstanceOfCommand::new),
      Map.entry(Protocol.NEWOBJECT, NewObjectCommand::new),
      Map.entry(Protocol.NOTIFICATION, NotificationCommand::new),
      Map.entry(Protocol.REGISTER, RegisterCommand::new),
      Map.entry(Protocol.RELEASE, ReleaseCommand::new),
      Map.entry(Protocol.RESPEXCEP, RespExcepCommand::new),
      Map.entry(Protocol.RESPVALUE, RespValueCommand::new),
      Map.entry(Protocol.SETFIELD, SetFieldCommand::new),
      Map.entry(Protocol.SETSTATIC, SetStaticCommand::new),
      Map.entry(Protocol.SHUTDOWN, ShutdownCommand::new),
      Map.entry(Protocol.UNREGISTER, UnregisterCommand::new));

  /** The command of that record, or null for an op code the bridge does not know. */
  public static BridgeCommand decode(Command record) {
    Function<Command, BridgeCommand> make = BY_OPCODE.get(record.name);
    return make == null ? null : make.apply(record);
  }
}
