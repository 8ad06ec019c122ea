package zembrix.refbridge;

import static zembrix.refbridge.Check.concat;
import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.hex;
import static zembrix.refbridge.Check.hstr;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;
import static zembrix.refbridge.Check.tstr;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Hpp;
import zembrix.refbridge.codec.HppVariant;
import zembrix.refbridge.codec.Message;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.codec.Packet;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.ProtocolException;
import zembrix.refbridge.codec.TpInput;
import zembrix.refbridge.codec.TpOutput;
import zembrix.refbridge.codec.TpValue;

/** The codec against byte fixtures written out from the protocol's layouts. */
final class CodecTest {
  private CodecTest() {}

  static final String HEADER_START = "56 59 52 54 50 02 00";
  static final String COMMAND_PACKET_HEADER = HEADER_START
      + " 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2"
      + " 00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00";
  static final String ONE_COMMAND = "54 4B 01 00 01 06 00 00 00 01";

  static TpInput input(byte[] bytes) {
    return new TpInput(new ByteArrayInputStream(bytes));
  }

  static byte[] written(IoBody body) throws IOException {
    ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    TpOutput out = new TpOutput(bytes);
    body.write(out);
    out.flush();
    return bytes.toByteArray();
  }

  interface IoBody {
    void write(TpOutput out) throws IOException;
  }

  /** The "getsession" request as the client writes it, session -1 and last session 0. */
  static byte[] getSessionRequest() {
    return hex(COMMAND_PACKET_HEADER + ONE_COMMAND
        + tstr("getsession") + " 00 04 00 00 00 00 02 06 00 00 00 03"
        + tstr("sessionid") + " 00 04 FF FF FF FF"
        + tstr("request") + tstr("get")
        + tstr("glastsesid") + " 00 04 00 00 00 00");
  }

  static void register(Check check) {
    check.add("tagged values read and written as laid out", () -> {
      equal(hex("00 02 00 00 00 03 61 62 63"),
          written(o -> o.writeValue(TpValue.string("abc"))), "String 'abc'");
      equal(hex("00 04 00 00 00 01"), written(o -> o.writeValue(TpValue.int32(1))), "Int32 1");
      equal(hex("00 07 FD E8 1A 44 EE CC 4B 30"),
          written(o -> o.writeValue(TpValue.object(Protocol.TP_NULL, null))), "null object");
      equal(hex("00 07 E4 05 CE E6 8C 4F 4A 3C"),
          written(o -> o.writeValue(TpValue.object(Protocol.TP_OBJECT, null))), "bare object");
      TpValue v = input(hex("00 03 FF FE")).readValue();
      equal(TpValue.INT16, v.type(), "Int16 type");
      equal(-2L, v.asLong(), "Int16 keeps its 16 bits");
      equal("abc", input(hex("00 07 E4 05 CE E6 8C 4F 4A 3D 00 00 00 03 61 62 63")).readValue()
          .asString(), "a type-7 tag with the String's class id reads as a String");
      equal(0L, input(hex("01 06 00 00 00 00")).readValue().asLong(), "List count");
    });

    check.add("the header of a command packet", () -> {
      equal(hex(COMMAND_PACKET_HEADER), written(o -> o.writeHeader(Protocol.COMMAND_PACKET, 1)),
          "header written");
      TpInput in = input(hex(COMMAND_PACKET_HEADER));
      equal(Protocol.COMMAND_PACKET, in.readHeader().get(1).asLong(), "class id field");
      raises(ProtocolException.class,
          () -> input(hex("56 59 52 54 51 02 00 00 00 00 00")).readHeader(), "magic");
      raises(ProtocolException.class,
          () -> input(hex("56 59 52 54 50 02 01 00 00 00 00")).readHeader(), "version 2.1");
      raises(ProtocolException.class,
          () -> input(hex("56 59 52 54 50 03 00 00 00 00 00")).readHeader(), "version 3.0");
      // The low 16 bits of a field id choose the slot: 00 01 00 00 ends the list.
      equal(null, input(hex(HEADER_START + " 00 01 00 00")).readHeader().get(1), "id 0x10000");
      equal(5L, input(hex(HEADER_START + " 00 01 00 01 00 05 00 00 00 00 00 00 00 05 00 00 00 00"))
          .readHeader().get(1).asLong(), "id 0x10001 is slot 1");
    });

    check.add("the ack command record", () -> {
      Command ack = new Command("ack");
      equal(hex("00 02 00 00 00 03 61 63 6B 00 04 00 00 00 00 02 06 00 00 00 00"),
          written(o -> o.writeCommand(ack)), "ack written");
    });

    check.add("a getsession request read from the client's bytes", () -> {
      Message m = input(getSessionRequest()).readMessage();
      equal(Protocol.COMMAND_PACKET, m.packet().classId, "packet class");
      equal(1L, m.packet().sequence, "sequence");
      equal(1, m.commands().size(), "one command");
      Command c = m.commands().get(0);
      equal("getsession", c.name, "op code");
      equal(List.of("sessionid", "request", "glastsesid"),
          c.params.stream().map(p -> p.name()).toList(), "parameters in wire order");
      equal(-1L, c.get("sessionid").asLong(), "sessionid");
      equal("get", c.get("request").asString(), "request");
    });

    check.add("an execmethod with piggy-backed releases and every argument kind", () -> {
      byte[] bytes = hex(COMMAND_PACKET_HEADER + ONE_COMMAND
          + tstr("execmethod") + " 00 04 00 00 00 00 02 06 00 00 00 0C"
          + tstr("sessionid") + " 00 04 00 00 00 07"
          + tstr("brelease") + " 00 07 F0 8B 26 82 36 52 45 52 00 00 00 02"
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"
          + " 00 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 09"
          + tstr("projectid") + " 00 05 00 00 00 00 00 00 00 00"
          + tstr("objectid") + " 00 05 00 00 00 00 00 00 00 2A"
          + tstr("methodname") + tstr("all")
          + tstr("signature") + tstr("ZIJTLjava.lang.Object;")
          + tstr("arg1") + " 00 03 00 01"
          + tstr("arg2") + " 00 04 FF FF FF FE"
          + tstr("arg3") + " 00 05 80 00 00 00 00 00 00 00"
          + tstr("arg4") + tstr("\u00e9t\u00e9")
          + tstr("arg5") + " 00 07 E4 05 CE E6 8C 4F 4A 3C"
          + tstr("arg6") + " 00 07 81 B2 D5 5F BF 8B 48 95 00 00 00 00");
      Command c = input(bytes).readMessage().commands().get(0);
      equal(12, c.params.size(), "twelve parameters");
      @SuppressWarnings("unchecked")
      List<ObjectRef> released = (List<ObjectRef>) c.get("brelease").value();
      equal(List.of(new ObjectRef(7, 1, 2), new ObjectRef(7, 0, 9)), released, "brelease");
      equal("objinfo", c.get("brelease").typeWord(), "brelease type word");
      equal(1L, c.get("arg1").asLong(), "bool");
      equal(-2L, c.get("arg2").asLong(), "int");
      equal(Long.MIN_VALUE, c.get("arg3").asLong(), "int64");
      equal("\u00e9t\u00e9", c.get("arg4").asString(), "UTF-8 string");
      equal("null", c.get("arg5").typeWord(), "the null argument");
      equal(List.of(), c.get("arg6").value(), "an empty variant array");
    });

    check.add("a notification announcement leaves as notificati", () -> {
      byte[] bytes = hex(HEADER_START + " 00 00 00 01 00 05 20 D9 8D 53 5A 11 4A 35"
          + " 00 00 00 02 00 05 00 00 00 00 00 00 00 03 00 00 00 00" + ONE_COMMAND
          + tstr("notificati") + " 00 04 00 00 00 00 02 06 00 00 00 01"
          + tstr("sessionid") + " 00 04 00 00 00 01");
      Message m = input(bytes).readMessage();
      equal(Protocol.NOTIFICATION_PACKET, m.packet().classId, "notification packet");
      equal(Protocol.NOTIFICATION, m.commands().get(0).name, "op code");
      equal("notificati", Protocol.NOTIFICATION, "ten characters");
    });

    check.add("names longer than ten characters keep ten", () -> {
      byte[] bytes = hex(COMMAND_PACKET_HEADER + ONE_COMMAND
          + tstr("notification") + " 00 04 00 00 00 00 02 06 00 00 00 01"
          + tstr("sessionidXYZ") + " 00 04 00 00 00 01");
      Command c = input(bytes).readMessage().commands().get(0);
      equal("notificati", c.name, "command name");
      equal("sessionidX", c.params.get(0).name(), "parameter name");
    });

    check.add("execstream carries its block after the parameters", () -> {
      byte[] bytes = hex(COMMAND_PACKET_HEADER + ONE_COMMAND
          + tstr("execstream") + " 00 04 00 00 00 00 02 06 00 00 00 05"
          + tstr("sessionid") + " 00 04 00 00 00 01"
          + tstr("projectid") + " 00 05 00 00 00 00 00 00 00 00"
          + tstr("objectid") + " 00 05 00 00 00 00 00 00 00 03"
          + tstr("methodname") + tstr("write")
          + tstr("datalength") + " 00 04 00 00 00 03"
          + " 01 02 03" + COMMAND_PACKET_HEADER.replace("01 00 00 00 00", "02 00 00 00 00"));
      TpInput in = input(bytes);
      Command c = in.readMessage().commands().get(0);
      equal(hex("01 02 03"), c.data, "raw block");
      equal(Protocol.COMMAND_PACKET, in.readHeader().get(1).asLong(), "next message in step");
    });

    check.add("a value answer as the bridge writes it", () -> {
      Packet packet = new Packet(Protocol.VALUE_PACKET);
      packet.sequence = 5;
      Command answer = new Command("getsession").add("sessionid", TpValue.int32(1))
          .add("newsesid", TpValue.int32(1));
      byte[] expected = hex(HEADER_START + " 00 00 00 01 00 05 C2 FA 5E F9 9D 4E 4B 65"
          + " 00 00 00 02 00 05 00 00 00 00 00 00 00 05 00 00 00 00" + ONE_COMMAND
          + tstr("getsession") + " 00 04 00 00 00 00 02 06 00 00 00 02"
          + tstr("sessionid") + " 00 04 00 00 00 01"
          + tstr("newsesid") + " 00 04 00 00 00 01");
      equal(expected, written(o -> o.writeMessage(packet, answer)), "value packet");
    });

    check.add("a reply in the command-response form", () -> {
      Packet packet = new Packet(Protocol.COMMAND_RESPONSE_PACKET);
      packet.sequence = 1;
      Command reply = new Command("debug").add("sessionid", TpValue.int32(3));
      reply.success = true;
      reply.code = 4;
      reply.text2 = "done";
      byte[] expected = hex(HEADER_START + " 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F1"
          + " 00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00"
          + " 54 4B 01 00 00 03 FF FF" + tstr("") + tstr("") + " 00 04 00 00 00 00"
          + " 01 06 00 00 00 01"
          + tstr("debug") + " 00 04 00 00 00 00 00 03 00 01" + tstr("") + tstr("done")
          + " 00 04 00 00 00 04 02 06 00 00 00 01"
          + tstr("sessionid") + " 00 04 00 00 00 03");
      byte[] bytes = written(o -> o.writeMessage(packet, reply));
      equal(expected, bytes, "reply packet");
      Command back = input(bytes).readMessage().commands().get(0);
      isTrue(back.success && back.code == 4 && back.text2.equals("done"), "read back");
    });

    check.add("variant bodies as the client writes them", () -> {
      byte[] body = hex("00 00 00 03" + hstr(Hpp.BOOLEAN) + " 01" + hstr(Hpp.INTEGER)
          + " FF FF FF FF" + hstr("net.vyr.Tolvex.Node")
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02");
      TpValue v = input(concat(hex("00 07 81 B2 D5 5F BF 8B 48 95"), body)).readValue();
      @SuppressWarnings("unchecked")
      List<HppVariant> items = (List<HppVariant>) v.value();
      equal(true, items.get(0).value(), "bool");
      equal(-1, items.get(1).value(), "int");
      equal(new ObjectRef(7, 1, 2), items.get(2).value(), "object reference, 20 bytes");
      equal(null, Hpp.readVariant(input(hex(hstr("") + " 00 00 00 00 00 00 00 00")), 0).value(),
          "type none: empty name, int64 0");
      equal(null, Hpp.readVariant(input(hex(hstr(Hpp.VOID) + " 00 00 00 00 00 00 00 00")), 0)
          .value(), "void: int64 0");
      HppVariant nested = Hpp.readVariant(input(hex(hstr(Hpp.HPP_PAIR) + hstr(Hpp.STRING)
          + hstr("a") + hstr(Hpp.LONG) + " 00 00 00 00 00 00 00 2A")), 0);
      HppVariant[] pair = (HppVariant[]) nested.value();
      equal("a", pair[0].value(), "pair first");
      equal(42L, pair[1].value(), "pair second");
    });

    check.add("variant bodies under the names the client reads", () -> {
      equal(hex(hstr("java.lang.Double") + " 40 07 33 33 33 33 33 33"),
          written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.DOUBLE, 2.9))), "double 2.9");
      equal(hex(hstr("java.lang.Float") + " 3F C0 00 00"),
          written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.FLOAT, 1.5f))),
          "float, under the name Java gives the class");
      equal(1.5f, Hpp.readVariant(input(hex(hstr("java.lang.FLOAT") + " 3F C0 00 00")), 0).value(),
          "the upper-case spelling is read too");
      equal(hex(hstr("java.lang.Byte") + " 41"),
          written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.BYTE, (byte) 65))), "byte 65");
      equal(hex(hstr("java.util.List") + " 00 00 00 01" + hstr("java.lang.Short") + " FF FF"),
          written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.LIST,
              List.of(new HppVariant(Hpp.SHORT, (short) -1))))), "list of one short");
      equal(hex(hstr("net.vyr.console.qrk.QRKDelimiter")),
          written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.DELIMITER_CLASS,
              HppVariant.DELIMITER))), "delimiter has no payload");
      equal(hex(hstr("net.vyr.Tolvex.ProjectNode")
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"),
          written(o -> Hpp.writeVariant(o, new HppVariant("net.vyr.Tolvex.ProjectNode",
              new ObjectRef(7, 1, 2)))), "object reference");
    });

    check.add("the client's variant bodies read and write back byte for byte", () -> {
      String ref = " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02";
      // None and void are not among them: they go back as object references (see below).
      String[] bodies = {
          hstr("java.lang.Boolean") + " 01",
          hstr("java.lang.Integer") + " FF FF FF FE",
          hstr("java.lang.Long") + " 01 02 03 04 05 06 07 08",
          hstr("java.lang.String") + hstr("abc"),
          hstr("java.lang.String") + " 00 02 C3 A9",
          hstr("net.vyr.Tolvex.Node") + ref,
          hstr("net.vyr.Tolvex.ref.Dependency") + ref,
          hstr("java.lang.Object") + ref,
          hstr("net.vyr.Tolvex.collections.NodeCollection") + ref,
          hstr("net.vyr.Tolvex.ref.ObjectMoniker") + ref,
          hstr("net.vyr.Tolvex.ProjectNode") + ref,
          hstr("net.vyr.Tolvex.PropertyKey") + ref,
          hstr("net.vyr.Tolvex.PropertyMap") + ref,
          hstr("net.vyr.Tolvex.ServerNode") + ref,
          hstr("net.vyr.Tolvex.UserAuthentification") + ref,
          hstr(Hpp.HPP_ARRAY) + " 00 00 00 00",
          hstr(Hpp.HPP_ARRAY) + " 00 00 00 02" + hstr("java.lang.Integer") + " 00 00 00 01"
              + hstr("java.lang.String") + hstr("x"),
          hstr(Hpp.HPP_PAIR) + hstr("java.lang.Boolean") + " 01" + hstr("java.lang.Integer")
              + " 00 00 00 03",
      };
      for (String body : bodies) {
        byte[] bytes = hex(body);
        HppVariant v = Hpp.readVariant(input(bytes), 0);
        equal(bytes, written(o -> Hpp.writeVariant(o, v)), v.className());
      }
    });

    check.add("none and void reach the client as 20-byte object references", () -> {
      String zero = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
      String ref = " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02";
      for (String name : List.of(Hpp.NONE, Hpp.VOID)) {
        // The client's 8 bytes are read, 20 are written back.
        HppVariant fromClient =
            Hpp.readVariant(input(hex(hstr(name) + " 00 00 00 00 00 00 00 00")), 0);
        equal(hex(hstr(name) + zero), written(o -> Hpp.writeVariant(o, fromClient)),
            "'" + name + "' read from the client and written back");
        equal(hex(hstr(Hpp.LIST) + " 00 00 00 02" + hstr(name) + ref + hstr(Hpp.INTEGER)
            + " 00 00 00 05"),
            written(o -> Hpp.writeVariant(o, new HppVariant(Hpp.LIST, List.of(
                new HppVariant(name, new ObjectRef(7, 1, 2)),
                new HppVariant(Hpp.INTEGER, 5))))),
            "a list of '" + name + "' with a reference and an Integer");
      }
    });

    check.add("a class name that is not UTF-8 is refused", () -> {
      raises(ProtocolException.class, () -> Hpp.readVariant(input(hex("00 02 C3 28"
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02")), 0), "C3 28");
      raises(ProtocolException.class, () -> Hpp.readVariant(input(hex("00 03 ED A0 80"
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02")), 0), "surrogate");
    });

    check.add("an int64 array result and an object-info list", () -> {
      equal(hex("00 07 93 B3 38 91 98 48 46 E4 00 00 00 02 00 00 00 00 00 00 00 00"
          + " FF FF FF FF FF FF FF FF"),
          written(o -> o.writeValue(TpValue.object(Protocol.HPP_INT64_ARRAY, new long[] {0, -1}))),
          "CINT64Array with its body");
      equal(hex("00 07 F0 8B 26 82 36 52 45 52 00 00 00 01"
          + " 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"),
          written(o -> o.writeValue(TpValue.object(Protocol.HPP_OBJECT_INFO_ARRAY,
              List.of(new ObjectRef(7, 1, 2))))), "object-info list");
    });

    check.add("hostile bytes fail clearly and cost only what arrived", () -> {
      raises(ProtocolException.class, () -> input(hex("00 02 FF FF FF FF")).readValue(),
          "negative string length");
      raises(ProtocolException.class, () -> input(hex("00 02 7F FF FF FF")).readValue(),
          "string beyond the bound");
      raises(ProtocolException.class, () -> input(hex("00 01")).readValue(), "tag type 1");
      raises(ProtocolException.class, () -> input(hex("00 08")).readValue(), "tag type 8");
      raises(ProtocolException.class,
          () -> input(hex("00 07 12 34 56 78 9A BC DE F0")).readValue(), "unknown class id");
      raises(EOFException.class,
          () -> input(hex("00 07 F0 8B 26 82 36 52 45 52 7F FF FF FF 00 00")).readValue(),
          "huge object-info count");
      raises(EOFException.class,
          () -> input(hex("00 07 81 B2 D5 5F BF 8B 48 95 7F FF FF FF")).readValue(),
          "huge variant count");
      raises(ProtocolException.class,
          () -> input(hex("00 07 52 99 00 A2 63 D8 49 C4 FF FF")).readValue(),
          "negative HPP string length");
      StringBuilder deep = new StringBuilder();
      for (int i = 0; i < 100; i++) {
        deep.append(hstr(Hpp.HPP_ARRAY)).append(" 00 00 00 01 ");
      }
      raises(ProtocolException.class,
          () -> input(concat(hex("00 07 52 99 00 A2 63 D8 49 C4"), hex(deep.toString())))
              .readValue(), "nesting bounded");
      raises(ProtocolException.class, () -> input(hex(HEADER_START
          + " 00 00 00 01 00 05 12 34 56 78 9A BC DE F0 00 00 00 00")).readMessage(),
          "unknown packet class id");
      raises(ProtocolException.class, () -> input(hex(COMMAND_PACKET_HEADER
          + " 54 4B 01 01 01 06 00 00 00 01")).readMessage(), "packet marker");
    });

    check.add("a request cut at every byte ends the stream cleanly", () -> {
      byte[] whole = getSessionRequest();
      for (int cut = 0; cut < whole.length; cut++) {
        byte[] part = java.util.Arrays.copyOf(whole, cut);
        int at = cut;
        raises(EOFException.class, () -> input(part).readMessage(), "cut at " + at);
      }
      input(whole).readMessage();
    });
  }
}
