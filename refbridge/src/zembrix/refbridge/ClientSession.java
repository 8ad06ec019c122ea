package zembrix.refbridge;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.net.Socket;
import java.net.SocketException;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.locks.Lock;
import java.util.concurrent.locks.ReentrantReadWriteLock;
import zembrix.refbridge.codec.BlockCut;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Message;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.codec.Packet;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.ProtocolException;
import zembrix.refbridge.codec.TpInput;
import zembrix.refbridge.codec.TpOutput;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.codec.commands.BridgeCommand;
import zembrix.refbridge.codec.commands.BridgeContext;
import zembrix.refbridge.codec.commands.Commands;
import zembrix.refbridge.gateway.Callbacks;
import zembrix.refbridge.gateway.Gateway;
import zembrix.refbridge.gateway.JavaFailure;
import zembrix.refbridge.script.Script;
import zembrix.refbridge.script.Step;
import zembrix.refbridge.script.Tokens;

/**
 * One client connection: reads each command, applies the script waiting for it, and answers.
 * Callbacks and notifications that a script sends before a value are answered by the client on
 * this same connection, possibly after further commands of its own, which are served in turn.
 */
final class ClientSession implements Runnable, BridgeContext, Callbacks.Channel {
  /** The connection has ended (closed by either side, or by a script). */
  private static final class Ended extends Exception {
    private static final long serialVersionUID = 1L;
  }

  private static final Set<ClientSession> LIVE = ConcurrentHashMap.newKeySet();

  private final Bridge bridge;
  private final Socket socket;
  private final int number;
  /** The bridge process that accepted the connection. */
  private final int process;
  /** Set when that process ended (a restart). */
  private volatile boolean processEnded;
  private final TpInput in;
  private final TpOutput out;
  private volatile boolean ending;
  private int connectionType = -1;
  /** The client's session once it asked ("getsession"); 0 before. */
  private volatile int session;
  /**
   * Held (shared) while a command of this connection acts on what the process holds; a restart
   * takes it alone. Only this connection's thread and a restart ever take it.
   */
  private final ReentrantReadWriteLock acting = new ReentrantReadWriteLock();

  ClientSession(Bridge bridge, Socket socket) throws IOException {
    this.bridge = bridge;
    this.socket = socket;
    this.number = bridge.nextConnectionNumber();
    this.process = bridge.process();
    socket.setTcpNoDelay(true);
    this.in = new TpInput(new BufferedInputStream(socket.getInputStream(), 8192));
    this.in.setBlockCut(command -> bridge.scripts.takeCut(number, command));
    this.out = new TpOutput(new BufferedOutputStream(socket.getOutputStream(), 8192));
  }

  /** Resets every client connection. */
  static void resetAll() {
    for (ClientSession session : LIVE) {
      session.reset();
    }
  }

  /** Resets every client connection as the end of the bridge process does: none acts again. */
  static void endAll() {
    for (ClientSession session : LIVE) {
      session.processEnded = true;
      session.reset();
    }
  }

  /**
   * Waits until no command of any connection acts, and keeps them out: each connection's lock,
   * taken alone, goes to {@code taken} for the caller to give back. A connection that appears
   * meanwhile sees the restart under way (set before this) and waits for its end.
   */
  static void quiesceAll(List<Lock> taken) {
    for (ClientSession session : LIVE) {
      Lock alone = session.acting.writeLock();
      alone.lock();
      taken.add(alone);
    }
  }

  @Override
  public void run() {
    LIVE.add(this);
    bridge.bindThread(this::session);
    bridge.log.line("client " + number + " connected from " + socket.getRemoteSocketAddress());
    try {
      while (!ending && !in.atEnd()) {
        handleNext();
      }
    } catch (BlockCut e) {
      bridge.log.line("client " + number + ": " + e.getMessage() + " of " + e.command.name);
      reset();
    } catch (Ended | EOFException | SocketException e) {
      // the connection is over
    } catch (ProtocolException e) {
      bridge.log.line("client " + number + " sent bytes out of protocol: " + e.getMessage());
    } catch (IOException | InterruptedException | RuntimeException e) {
      bridge.log.failure("client " + number, e);
    } finally {
      LIVE.remove(this);
      close();
      bridge.log.line("client " + number + " closed (type " + connectionType + ")");
    }
  }

  /** Reads one message and handles its commands; the commands it carried. */
  private List<Command> handleNext() throws IOException, InterruptedException, Ended {
    Message message = in.readMessage();
    List<Command> commands = new ArrayList<>(1);
    Callbacks.Channel before = Callbacks.enter(this);
    try {
      for (Command command : message.commands()) {
        handle(message.packet(), command);
        commands.add(command);
      }
    } finally {
      Callbacks.leave(before);
    }
    return commands;
  }

  /** Serves commands until one with one of these op codes has arrived; that command. */
  private Command serveUntil(Set<String> opcodes)
      throws IOException, InterruptedException, Ended {
    while (true) {
      for (Command command : handleNext()) {
        if (opcodes.contains(command.name)) {
          return command;
        }
      }
    }
  }

  private void handle(Packet packet, Command command)
      throws IOException, InterruptedException, Ended {
    bridge.received.record(number, packet.classId, command);
    zembrix.refbridge.gateway.CallerSession.enter(command);
    // A command of a process that has ended (a restart) died with it and uses up no script.
    // Only a command that acts at once, or one that meets a restart, takes the lock for that.
    TpValue releases = command.get("brelease");
    if (releases != null || bridge.restarting()) {
      Lock acting = actAsProcess();
      try {
        if (releases != null) {
          releasePiggyBacked(releases);
        }
      } finally {
        acting.unlock();
      }
    } else if (ofEndedProcess()) {
      throw new Ended();
    }
    BridgeCommand decoded = Commands.decode(command);
    Script script = bridge.scripts.take(number, command);
    if (script != null) {
      for (Step step : script.steps) {
        if (!runStep(step, command, decoded)) {
          return;
        }
      }
    }
    answer(command, decoded, Protocol.VALUE_PACKET);
  }

  private void releasePiggyBacked(TpValue releases) {
    if (releases.classId() == Protocol.HPP_OBJECT_INFO_ARRAY) {
      @SuppressWarnings("unchecked")
      List<ObjectRef> refs = (List<ObjectRef>) releases.value();
      for (ObjectRef ref : refs) {
        bridge.table.release(ref.objectId());
      }
    }
  }

  /**
   * The normal answer: a value, or the exception that the call threw, in a value or exception
   * packet; a script may ask for another packet class, which then carries either.
   */
  private void answer(Command command, BridgeCommand decoded, long packetClass)
      throws IOException, InterruptedException, Ended {
    long failureClass = packetClass == Protocol.VALUE_PACKET ? Protocol.EXCEPTION_PACKET
        : packetClass;
    if (decoded == null) {
      sendFailure(command, new UnsupportedOperationException(
          "the bridge has no command \"" + command.name + "\""), failureClass);
      return;
    }
    List<Param> params;
    Lock acting = actAsProcess();
    bridge.received.executed(command);
    try {
      params = decoded.execute(this);
    } catch (Throwable t) {
      if (decoded.isOneWay()) {
        bridge.log.failure("one-way " + command.name, t);
      } else {
        sendFailure(command, t, failureClass);
      }
      return;
    } finally {
      acting.unlock();
    }
    if (decoded.isOneWay()) {
      return;
    }
    Command answer = new Command(command.name).add("sessionid", TpValue.int32(session()));
    answer.success = true;  // read only where the packet class carries a response record
    answer.params.addAll(params);
    send(packetClass, answer);
  }

  private void sendFailure(Command command, Throwable t, long packetClass) throws IOException {
    Command answer = new Command(command.name).add("sessionid", TpValue.int32(session()));
    answer.params.addAll(JavaFailure.params(t));
    send(packetClass, answer);
  }

  /** Runs one step; false when it gave the answer (or decided there is none). */
  private boolean runStep(Step step, Command command, BridgeCommand decoded)
      throws IOException, InterruptedException, Ended {
    switch (step.kind()) {
      case Step.HOLD:
        // A connection of an ended process (a restart) waits in no hold: it acts no more.
        if (!bridge.holds.await(step.args().get(0), this::ofEndedProcess)) {
          throw new Ended();
        }
        return true;
      case Step.NOTIFY:
        sendNotification(step);
        serveUntil(Set.of(Protocol.ACK));
        return true;
      case Step.CALLBACK:
        sendCallback(step.longArg(0), step.longArg(1), step.longArg(2));
        return true;
      case Step.RAW:
        out.writeBytes(Tokens.hex(step.args().get(0)));
        out.flush();
        return true;
      case Step.FLOOD:
        while (true) {
          sendNotification(step);
          serveUntil(Set.of(Protocol.ACK));
        }
      case Step.EXCEPTION:
        send(Protocol.EXCEPTION_PACKET, scriptedException(command, step));
        return false;
      case Step.EXCEPTION_BARE:
        send(Protocol.EXCEPTION_PACKET, new Command(command.name));
        return false;
      case Step.PACKET:
        bridge.table.answeringInScriptedPacket(true);
        try {
          answer(command, decoded, Tokens.classId(step.args().get(0)));
        } finally {
          bridge.table.answeringInScriptedPacket(false);
        }
        return false;
      case Step.REPLY: {
        Command reply = new Command(command.name).add("sessionid", TpValue.int32(session()));
        reply.success = !step.args().get(0).equals("0");
        reply.code = Integer.parseInt(step.args().get(1));
        reply.text2 = step.args().get(2);
        send(Protocol.COMMAND_RESPONSE_PACKET, reply);
        return false;
      }
      case Step.VALUE:
        send(Protocol.VALUE_PACKET, scriptedValue(command, step));
        return false;
      case Step.DROP:
        socket.close();
        bridge.received.dropped();
        throw new Ended();
      case Step.DROP_AFTER:
        // The command took effect and its answer is complete: only what follows is lost.
        answer(command, decoded, Protocol.VALUE_PACKET);
        socket.close();
        bridge.received.dropped();
        throw new Ended();
      case Step.RESET:
        reset();
        throw new Ended();
      case Step.SILENT:
        return false;
      default:
        throw new IllegalStateException("unhandled step " + step.kind());
    }
  }

  /** A callback (response packet), then the client's commands until its answer; that. */
  private Command sendCallback(long listenerId, long methodId, long eventId)
      throws IOException, InterruptedException, Ended {
    send(Protocol.RESPONSE_PACKET, new Command("response")
        .add("sessionid", TpValue.int32(session()))
        .add("objectid", TpValue.int64(listenerId))
        .add("methodid", TpValue.int64(methodId))
        .add("eventid", TpValue.int64(eventId)));
    return serveUntil(Set.of(Protocol.RESPVALUE, Protocol.RESPEXCEP));
  }

  @Override
  public int callBack(long listenerId, long methodId, long eventId) throws Exception {
    Command answer;
    try {
      answer = sendCallback(listenerId, methodId, eventId);
    } catch (Ended e) {
      throw new IOException("the client connection ended during a callback");
    }
    TpValue value = answer.get("value");
    return value == null || !value.isInteger() ? 0 : (int) value.asLong();
  }

  private void sendNotification(Step step) throws IOException {
    send(Protocol.NOTIFICATION_PACKET, new Command(Protocol.NOTIFICATION)
        .add("sessionid", TpValue.int32(session()))
        .add("listenerid", TpValue.int64(step.longArg(0)))
        .add("methodid", TpValue.int64(step.longArg(1)))
        .add("eventid", TpValue.int64(step.longArg(2))));
  }

  private Command scriptedException(Command command, Step step) {
    String javaClass = step.args().get(0);
    String message = step.args().get(1);
    Command answer = new Command(command.name);
    answer.add("sessionid", TpValue.int32(session()));
    answer.add("message", TpValue.string(message));
    answer.add("localmsg", TpValue.string(message));
    answer.add("stacktrace", TpValue.string(javaClass + ": " + message + "\n\tat (scripted)\n"));
    answer.add("realname", TpValue.string(javaClass));
    answer.add("classname", TpValue.string(javaClass));
    for (String extra : step.args().subList(2, step.args().size())) {
      int eq = extra.indexOf('=');
      if (eq < 0) {
        throw new IllegalArgumentException("exception extra without '=': " + extra);
      }
      String key = extra.substring(0, eq);
      String value = extra.substring(eq + 1);
      TpValue v;
      switch (key) {
        case "value":
        case "sessionid":
          v = TpValue.int32(Integer.parseInt(value));
          break;
        case "objectid":
          v = TpValue.int64(Long.parseLong(value));
          break;
        default:
          v = TpValue.string(value);
      }
      put(answer, key, v);
    }
    return answer;
  }

  private Command scriptedValue(Command command, Step step) {
    Command answer = new Command(command.name);
    answer.add("sessionid", TpValue.int32(session()));
    for (String item : step.args()) {
      String[] parts = item.split(":", 3);
      if (parts.length != 3) {
        throw new IllegalArgumentException("value parameter is not name:type:value: " + item);
      }
      TpValue v;
      switch (parts[1]) {
        case "bool": v = TpValue.bool(parts[2].equals("1") || parts[2].equals("true")); break;
        case "int16": v = TpValue.int16(Integer.parseInt(parts[2])); break;
        case "int32": v = TpValue.int32(Integer.parseInt(parts[2])); break;
        case "int64": v = TpValue.int64(Long.parseLong(parts[2])); break;
        case "string": v = TpValue.string(parts[2]); break;
        default: throw new IllegalArgumentException("unknown value type " + parts[1]);
      }
      put(answer, parts[0], v);
    }
    return answer;
  }

  private static void put(Command command, String name, TpValue v) {
    for (int i = 0; i < command.params.size(); i++) {
      if (command.params.get(i).name().equals(name)) {
        command.params.set(i, new Param(name, v));
        return;
      }
    }
    command.add(name, v);
  }

  private void send(long packetClass, Command record) throws IOException {
    Packet packet = new Packet(packetClass);
    packet.sequence = bridge.nextSequence();
    out.writeMessage(packet, record);
    out.flush();
  }

  /**
   * The bridge's lock for a command that acts, taken; a connection of a process that has ended
   * since (a restart) acts no more and ends, as it would have died with that process.
   */
  private Lock actAsProcess() throws Ended, InterruptedException {
    Lock shared = acting.readLock();
    while (true) {
      shared.lock();
      // A command served inside one under way (during its callback) goes on as that one does;
      // any other waits until a restart under way is over.
      if (!bridge.restarting() || acting.getReadHoldCount() > 1) {
        break;
      }
      shared.unlock();
      bridge.awaitRestartEnd();
    }
    if (ofEndedProcess()) {
      shared.unlock();
      throw new Ended();
    }
    return shared;
  }

  private boolean ofEndedProcess() {
    return processEnded || process != bridge.process();
  }

  private void reset() {
    try {
      socket.setSoLinger(true, 0);
    } catch (IOException e) {
      // closing below still ends the connection
    }
    close();
  }

  private void close() {
    try {
      socket.close();
    } catch (IOException e) {
      // nothing more to do with it
    }
  }

  // BridgeContext

  @Override
  public Gateway gateway() {
    return bridge.gateway;
  }

  @Override
  public int session() {
    int own = session;
    return own != 0 ? own : bridge.session();
  }

  @Override
  public int openSession(int lastSession) {
    session = bridge.openSession(lastSession);
    return session;
  }

  @Override
  public void setConnectionType(int type) {
    connectionType = type;
  }

  @Override
  public boolean register(long objectId) {
    bridge.listeners.add(objectId);
    return true;
  }

  @Override
  public boolean unregister(long objectId) {
    return bridge.listeners.remove(objectId);
  }

  @Override
  public void endConnection() {
    ending = true;
  }
}
