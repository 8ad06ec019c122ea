package zembrix.refbridge.codec;

import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.List;

/** Writes TP values, big-endian, the way every TP peer must accept them. */
public final class TpOutput {
  private final DataOutputStream out;

  public TpOutput(OutputStream out) {
    this.out = out instanceof DataOutputStream d ? d : new DataOutputStream(out);
  }

  public void flush() throws IOException {
    out.flush();
  }

  public void writeByte(int b) throws IOException {
    out.writeByte(b);
  }

  public void writeInt16(int v) throws IOException {
    out.writeShort(v);
  }

  public void writeInt32(int v) throws IOException {
    out.writeInt(v);
  }

  public void writeInt64(long v) throws IOException {
    out.writeLong(v);
  }

  public void writeDouble(double v) throws IOException {
    out.writeDouble(v);
  }

  public void writeFloat(float v) throws IOException {
    out.writeFloat(v);
  }

  public void writeBytes(byte[] bytes) throws IOException {
    out.write(bytes);
  }

  public void writeTag(int subtype, int type, long classId) throws IOException {
    out.writeByte(subtype);
    out.writeByte(type);
    if (type == TpValue.OBJECT) {
      out.writeLong(classId);
    }
  }

  public void writeStringBody(String text) throws IOException {
    byte[] bytes = text == null ? new byte[0] : text.getBytes(StandardCharsets.UTF_8);
    out.writeInt(bytes.length);
    out.write(bytes);
  }

  public void writeTaggedString(String text) throws IOException {
    writeTag(0, TpValue.STRING, 0);
    writeStringBody(text);
  }

  public void writeTaggedInt16(int v) throws IOException {
    writeTag(0, TpValue.INT16, 0);
    out.writeShort(v);
  }

  public void writeTaggedInt32(int v) throws IOException {
    writeTag(0, TpValue.INT32, 0);
    out.writeInt(v);
  }

  public void writeTaggedInt64(long v) throws IOException {
    writeTag(0, TpValue.INT64, 0);
    out.writeLong(v);
  }

  public void writeListHeader(int subtype, int count) throws IOException {
    writeTag(subtype, TpValue.LIST, 0);
    out.writeInt(count);
  }

  /** One tagged value; objects of the HPP classes with their bodies. */
  @SuppressWarnings("unchecked")
  public void writeValue(TpValue v) throws IOException {
    switch (v.type()) {
      case TpValue.STRING: writeTaggedString(v.asString()); return;
      case TpValue.INT16: writeTaggedInt16((int) v.asLong()); return;
      case TpValue.INT32: writeTaggedInt32((int) v.asLong()); return;
      case TpValue.INT64: writeTaggedInt64(v.asLong()); return;
      case TpValue.LIST: writeListHeader(0, (int) v.asLong()); return;
      default: break;
    }
    writeTag(0, TpValue.OBJECT, v.classId());
    long id = v.classId();
    if (id == Protocol.HPP_INT64_ARRAY) {
      long[] longs = (long[]) v.value();
      out.writeInt(longs.length);
      for (long l : longs) {
        out.writeLong(l);
      }
    } else if (id == Protocol.HPP_OBJECT_INFO_ARRAY) {
      Hpp.writeObjectInfos(this, (List<ObjectRef>) v.value());
    } else if (id == Protocol.HPP_VARIANT) {
      Hpp.writeVariant(this, (HppVariant) v.value());
    } else if (id == Protocol.HPP_VARIANT_PAIR) {
      HppVariant[] pair = (HppVariant[]) v.value();
      Hpp.writeVariant(this, pair[0]);
      Hpp.writeVariant(this, pair[1]);
    } else if (id == Protocol.HPP_VARIANT_ARRAY) {
      List<HppVariant> items = (List<HppVariant>) v.value();
      out.writeInt(items.size());
      for (HppVariant item : items) {
        Hpp.writeVariant(this, item);
      }
    } else if (id == Protocol.HPP_VARIANT_PAIR_ARRAY) {
      // Pairs up to and including the delimiter pair that ends the list.
      for (HppVariant[] pair : (List<HppVariant[]>) v.value()) {
        Hpp.writeVariant(this, pair[0]);
        Hpp.writeVariant(this, pair[1]);
      }
      HppVariant delimiter = new HppVariant(Hpp.DELIMITER_CLASS, HppVariant.DELIMITER);
      Hpp.writeVariant(this, delimiter);
      Hpp.writeVariant(this, delimiter);
    }
    // Every other class of type 7 has no body.
  }

  public void writeHeader(long packetClassId, long sequence) throws IOException {
    out.write(Header.MAGIC);
    out.writeByte(Header.MAJOR);
    out.writeByte(Header.MINOR);
    out.writeInt(Header.CLASS_ID);
    writeTaggedInt64(packetClassId);
    out.writeInt(Header.SEQUENCE);
    writeTaggedInt64(sequence);
    out.writeInt(0);
  }

  public void writePacketBody(Packet packet) throws IOException {
    out.write(Packet.MARKER);
    if (Protocol.isResponseForm(packet.classId)) {
      writeTaggedInt16(packet.status);
      writeTaggedString(packet.text1);
      writeTaggedString(packet.text2);
      writeTaggedInt32(packet.code);
    }
    writeListHeader(1, packet.commandCount);
  }

  public void writeCommand(Command command) throws IOException {
    writeTaggedString(command.name);
    writeTaggedInt32(command.value);
    if (command.responseForm) {
      writeTaggedInt16(command.success ? 1 : 0);
      writeTaggedString(command.text1);
      writeTaggedString(command.text2);
      writeTaggedInt32(command.code);
    }
    writeListHeader(2, command.params.size());
    for (Param p : command.params) {
      writeTaggedString(p.name());
      writeValue(p.value());
    }
    if (command.data != null) {
      out.write(command.data);
    }
  }

  /** A whole message of one command: header, packet body, command and parameters. */
  public void writeMessage(Packet packet, Command command) throws IOException {
    packet.commandCount = 1;
    command.responseForm = Protocol.isResponseForm(packet.classId);
    writeHeader(packet.classId, packet.sequence);
    writePacketBody(packet);
    writeCommand(command);
  }
}
