package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.hex;
import static zembrix.refbridge.Check.isTrue;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.IOException;
import java.net.InetAddress;
import java.net.Socket;
import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Message;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.codec.Packet;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.TpInput;
import zembrix.refbridge.codec.TpOutput;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.script.Step;
import zembrix.refbridge.testing.Probe;

/** Whole exchanges with a bridge running in this process, over a real loopback socket. */
final class SessionTest {
  private SessionTest() {}

  /** A client connection that writes requests and reads answers. */
  static final class Client implements AutoCloseable {
    final Socket socket;
    final TpInput in;
    final TpOutput out;

    Client(int port) throws IOException {
      socket = new Socket(InetAddress.getLoopbackAddress(), port);
      in = new TpInput(new BufferedInputStream(socket.getInputStream()));
      out = new TpOutput(new BufferedOutputStream(socket.getOutputStream()));
    }

    void send(long packetClass, Command command) throws IOException {
      Packet p = new Packet(packetClass);
      p.sequence = 1;
      out.writeMessage(p, command);
      out.flush();
    }

    void send(Command command) throws IOException {
      send(Protocol.COMMAND_PACKET, command);
    }

    Message read() throws IOException {
      return in.readMessage();
    }

    Command call(Command command) throws IOException {
      send(command);
      return read().commands().get(0);
    }

    @Override
    public void close() throws IOException {
      socket.close();
    }
  }

  static Command request(String opcode) {
    return new Command(opcode).add("sessionid", TpValue.int32(1));
  }

  static Command execStatic(String method, String signature, TpValue... args) {
    Command c = request(Protocol.EXECSTATIC).add("projectid", TpValue.int64(0))
        .add("classname", TpValue.string(Probe.class.getName()))
        .add("methodname", TpValue.string(method)).add("signature", TpValue.string(signature));
    for (int i = 0; i < args.length; i++) {
      c.add("arg" + (i + 1), args[i]);
    }
    return c;
  }

  interface WithBridge {
    void run(Bridge bridge, int port) throws Throwable;
  }

  static Check.Case withBridge(WithBridge body) {
    return () -> {
      Bridge bridge = new Bridge(new BridgeLog(null), 1);
      BridgeServer server = new BridgeServer(bridge, 0, 0, false);
      server.start();
      try {
        body.run(bridge, server.port());
      } finally {
        bridge.holds.cancel();
      }
    };
  }

  static void register(Check check) {
    check.add("getsession answered byte for byte", withBridge((bridge, port) -> {
      try (Client client = new Client(port)) {
        client.out.writeBytes(CodecTest.getSessionRequest());
        client.out.flush();
        byte[] expected = hex(CodecTest.HEADER_START + " 00 00 00 01 00 05 C2 FA 5E F9 9D 4E 4B 65"
            + " 00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00" + CodecTest.ONE_COMMAND
            + Check.tstr("getsession") + " 00 04 00 00 00 00 02 06 00 00 00 02"
            + Check.tstr("sessionid") + " 00 04 00 00 00 01"
            + Check.tstr("newsesid") + " 00 04 00 00 00 01");
        equal(expected, client.in.readBytes(expected.length), "answer");
      }
    }));

    check.add("connect, objects, calls and releases", withBridge((bridge, port) -> {
      try (Client client = new Client(port)) {
        Command connect = client.call(request(Protocol.CONNECT));
        equal(1L, connect.get("protmajorv").asLong(), "protocol major");
        Command created = client.call(request(Protocol.NEWOBJECT)
            .add("projectid", TpValue.int64(5)).add("classname", TpValue.string("java.lang.String"))
            .add("signature", TpValue.string("T")).add("arg1", TpValue.string("hello")));
        long id = created.get("objectid").asLong();
        equal(5L, created.get("projectid").asLong(), "project id kept");
        Command length = client.call(request(Protocol.EXECMETHOD).add("projectid", TpValue.int64(5))
            .add("objectid", TpValue.int64(id)).add("methodname", TpValue.string("length"))
            .add("signature", TpValue.string("")));
        equal(5L, length.get("result").asLong(), "length");
        Command isString = client.call(request(Protocol.INSTANCEOF)
            .add("classname", TpValue.string("java.lang.CharSequence"))
            .add("projectid", TpValue.int64(5)).add("objectid", TpValue.int64(id)));
        equal(TpValue.INT16, isString.get("instanceof").type(), "bool travels as Int16");
        equal(1L, isString.get("instanceof").asLong(), "instanceof");
        Command made = client.call(execStatic("make", "T", TpValue.string("m")));
        long probeId = made.get("result").asLong();
        isTrue(probeId > id, "a new object id");
        // The next command carries both releases.
        Command withReleases = execStatic("nothing", "");
        withReleases.params.add(1, new zembrix.refbridge.codec.Param("brelease",
            TpValue.object(Protocol.HPP_OBJECT_INFO_ARRAY,
                List.of(new ObjectRef(1, 5, id), new ObjectRef(1, 0, probeId)))));
        Command nothing = client.call(withReleases);
        equal(null, nothing.get("result"), "void sends no result");
        for (ObjectTable.Row row : bridge.table.snapshot()) {
          isTrue(row.objectId != id && row.objectId != probeId, "released " + row.objectId);
        }
      }
    }));

    check.add("a Java exception becomes an exception answer", withBridge((bridge, port) -> {
      try (Client client = new Client(port)) {
        client.send(execStatic("fail", "TT",
            TpValue.string("net.vyr.Tolvex.AuthentificationFailedException"), TpValue.string("no")));
        Message m = client.read();
        equal(Protocol.EXCEPTION_PACKET, m.packet().classId, "exception packet");
        Command c = m.commands().get(0);
        equal("no", c.get("message").asString(), "message");
        equal("net.vyr.Tolvex.AuthentificationFailedException", c.get("realname").asString(),
            "realname");
        equal("net.vyr.Tolvex.CommandFailedException", c.get("classname").asString(),
            "classname of a command failure");
        equal(0L, c.get("value").asLong(), "server error code");
        client.send(execStatic("nosuch", ""));
        m = client.read();
        equal("java.lang.NoSuchMethodException", m.commands().get(0).get("realname").asString(),
            "no such method");
      }
    }));

    check.add("scripted notification and callback before the value", withBridge((bridge, port) -> {
      bridge.scripts.add("execstatic/plusOne", 0, List.of(
          new Step(Step.NOTIFY, List.of("7", "11", "8")),
          new Step(Step.CALLBACK, List.of("9", "1", "10"))));
      try (Client client = new Client(port)) {
        client.send(execStatic("plusOne", "I", TpValue.int32(41)));
        Message note = client.read();
        equal(Protocol.NOTIFICATION_PACKET, note.packet().classId, "notification first");
        equal(7L, note.commands().get(0).get("listenerid").asLong(), "listener id");
        // A nested command while the outer one waits is served in turn.
        equal(2L, client.call(execStatic("plusOne", "I", TpValue.int32(1))).get("result").asLong(),
            "nested call");
        client.send(request(Protocol.ACK));
        Message callback = client.read();
        equal(Protocol.RESPONSE_PACKET, callback.packet().classId, "callback next");
        equal(9L, callback.commands().get(0).get("objectid").asLong(), "listener of the callback");
        equal(1L, callback.commands().get(0).get("methodid").asLong(), "method id");
        client.send(Protocol.VALUE_PACKET, request(Protocol.RESPVALUE).add("value", TpValue.int32(0)));
        Command value = client.read().commands().get(0);
        equal(42L, value.get("result").asLong(), "then the value");
      }
      List<String> received = bridge.received.from(1);
      equal(4, received.size(), "four commands received");
      isTrue(received.get(3).contains(" respvalue sessionid:int32:1 value:int32:0"),
          "respvalue recorded: " + received.get(3));
    }));

    check.add("holds, drops and scripted answers", withBridge((bridge, port) -> {
      bridge.scripts.add("debug", 0, List.of(new Step(Step.HOLD, List.of("h")),
          new Step(Step.VALUE, List.of("result:string:held"))));
      bridge.scripts.add("debug", 0, List.of(new Step(Step.DROP, List.of())));
      try (Client client = new Client(port)) {
        client.send(request(Protocol.DEBUG));
        isTrue(bridge.holds.awaitHeld("h", 10000), "waits in the hold");
        bridge.holds.release("h");
        equal("held", client.read().commands().get(0).get("result").asString(), "scripted value");
        client.send(request(Protocol.DEBUG));
        isTrue(client.in.atEnd(), "dropped");
      }
    }));
    check.add("drop-after answers in full, then closes", withBridge((bridge, port) -> {
      bridge.scripts.add("execstatic/make", 0, List.of(new Step(Step.DROP_AFTER, List.of())));
      try (Client client = new Client(port)) {
        Command made = client.call(execStatic("make", "T", TpValue.string("kept")));
        long id = made.get("result").asLong();
        isTrue(bridge.table.row(id).object instanceof Probe, "the command took effect");
        isTrue(client.in.atEnd(), "closed after the answer");
        bridge.table.release(id);
      }
    }));
    check.add("execstream hands its block to the object's write", withBridge((bridge, port) -> {
      Probe probe = new Probe("a");
      long id = bridge.table.handOut(probe, 0, 1).objectId;
      try (Client client = new Client(port)) {
        Command stream = request(Protocol.EXECSTREAM).add("projectid", TpValue.int64(0))
            .add("objectid", TpValue.int64(id)).add("methodname", TpValue.string("write"))
            .add("datalength", TpValue.int32(2));
        stream.data = new byte[] {'b', 'c'};
        Command answer = client.call(stream);
        equal(1L, answer.get("sessionid").asLong(), "answered");
        equal("abc", probe.text, "bytes written");
        // The stream stays in step after the raw block.
        equal(8L, client.call(execStatic("plusOne", "I", TpValue.int32(7))).get("result").asLong(),
            "next call");
      }
      isTrue(bridge.received.from(1).get(0).endsWith(" data:bytes:6263"), "block recorded");
      bridge.table.release(id);
    }));

    check.add("scripted packets, exceptions and floods", withBridge((bridge, port) -> {
      bridge.scripts.add("debug", 0, List.of(new Step(Step.PACKET, List.of("1234567890ABCDEF"))));
      bridge.scripts.add("debug", 0, List.of(new Step(Step.EXCEPTION, List.of(
          "net.vyr.Tolvex.ServerCommandFailedException", "refused", "value=17",
          "classname=x.Y"))));
      bridge.scripts.add("debug", 0, List.of(new Step(Step.FLOOD, List.of("7", "21", "0"))));
      try (Client client = new Client(port)) {
        client.send(request(Protocol.DEBUG));
        byte[] header = client.in.readBytes(7 + 4 + 2 + 8);
        equal(Check.hexOf(Check.hex("12 34 56 78 90 AB CD EF")),
            Check.hexOf(java.util.Arrays.copyOfRange(header, 13, 21)), "packet class id");
        client.in.readBytes(4 + 2 + 8 + 4);  // sequence field and end mark
        client.in.readBytes(10);              // packet body: marker, list tag, count
        equal("debug", client.in.readTaggedString(), "the normal answer follows");
        client.in.readTaggedInteger();
        equal(1, client.in.readListHeader(), "with its sessionid");
        client.in.readTaggedString();
        client.in.readValue();
        client.send(request(Protocol.DEBUG));
        Message m = client.read();
        equal(Protocol.EXCEPTION_PACKET, m.packet().classId, "exception packet");
        Command c = m.commands().get(0);
        equal("net.vyr.Tolvex.ServerCommandFailedException", c.get("realname").asString(),
            "realname");
        equal("x.Y", c.get("classname").asString(), "classname overridden");
        equal(TpValue.INT32, c.get("value").type(), "value is an int32");
        equal(17L, c.get("value").asLong(), "value");
        client.send(request(Protocol.DEBUG));
        for (int i = 0; i < 3; i++) {
          Message note = client.read();
          equal(Protocol.NOTIFICATION_PACKET, note.packet().classId, "notification " + i);
          client.send(request(Protocol.ACK));
        }
      }
    }));

    check.add("recording can be paused", withBridge((bridge, port) -> {
      bridge.received.setRecording(false);
      try (Client client = new Client(port)) {
        client.call(request(Protocol.DEBUG));
        bridge.received.setRecording(true);
        client.call(request(Protocol.DEBUG));
      }
      equal(1, bridge.received.from(1).size(), "only the second is recorded");
    }));
    check.add("garbage ends that connection only", withBridge((bridge, port) -> {
      try (Client client = new Client(port)) {
        client.out.writeBytes(Check.hex("56 59 52 54 50 09 09 00 00 00 00"));
        client.out.flush();
        isTrue(client.in.atEnd(), "closed by the bridge");
      }
      try (Client client = new Client(port)) {
        equal(1L, client.call(request(Protocol.DEBUG)).get("sessionid").asLong(),
            "a new connection is served");
      }
    }));
    check.add("listeners register and unregister once", withBridge((bridge, port) -> {
      long id = bridge.table.handOut(new net.vyr.console.qrk.QRKNodeListener(), 0, 1).objectId;
      try (Client client = new Client(port)) {
        Command register = request(Protocol.REGISTER).add("projectid", TpValue.int64(0))
            .add("objectid", TpValue.int64(id));
        equal(1L, client.call(register).get("success").asLong(), "registered");
        Command unregister = request(Protocol.UNREGISTER).add("projectid", TpValue.int64(0))
            .add("objectid", TpValue.int64(id));
        equal(1L, client.call(unregister).get("success").asLong(), "unregistered");
        equal(0L, client.call(unregister).get("success").asLong(), "not registered any more");
        client.send(request(Protocol.REGISTER).add("projectid", TpValue.int64(0))
            .add("objectid", TpValue.int64(987654321)));
        equal(Protocol.EXCEPTION_PACKET, client.read().packet().classId, "unknown object");
      }
      bridge.table.release(id);
    }));
    check.add("an unknown op code is answered with an exception", withBridge((bridge, port) -> {
      try (Client client = new Client(port)) {
        client.send(request("bogus"));
        Message m = client.read();
        equal(Protocol.EXCEPTION_PACKET, m.packet().classId, "exception packet");
        equal("java.lang.UnsupportedOperationException",
            m.commands().get(0).get("realname").asString(), "class");
      }
    }));
  }
}
