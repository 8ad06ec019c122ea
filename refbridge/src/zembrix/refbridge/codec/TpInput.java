package zembrix.refbridge.codec;

import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Reads TP values from a peer's bytes, big-endian. Lengths and counts announced by the peer are
 * bounded and never allocated ahead of the bytes that carry them, so a lying peer costs at most
 * what it actually sent.
 */
public final class TpInput {
  /** Longest String body accepted; a longer announcement is taken as garbage. */
  public static final int MAX_STRING_BYTES = 64 << 20;
  /** Deepest nesting of variant bodies accepted. */
  public static final int MAX_VARIANT_DEPTH = 64;
  private static final int CHUNK = 64 << 10;

  private final DataInputStream in;
  private BlockCut.Rule blockCut;

  public TpInput(InputStream in) {
    this.in = in instanceof DataInputStream d ? d : new DataInputStream(in);
  }

  /** How much of each "execstream" block to read before breaking off (null: all of it). */
  public void setBlockCut(BlockCut.Rule rule) {
    this.blockCut = rule;
  }

  public int readByte() throws IOException {
    return in.readUnsignedByte();
  }

  public short readInt16() throws IOException {
    return in.readShort();
  }

  public int readInt32() throws IOException {
    return in.readInt();
  }

  public long readInt64() throws IOException {
    return in.readLong();
  }

  public double readDouble() throws IOException {
    return in.readDouble();
  }

  public float readFloat() throws IOException {
    return in.readFloat();
  }

  /** Exactly n bytes, read in pieces so that a false length allocates only what arrives. */
  public byte[] readBytes(int n) throws IOException {
    if (n < 0) {
      throw new ProtocolException("negative length " + n);
    }
    if (n <= CHUNK) {
      byte[] bytes = new byte[n];
      in.readFully(bytes);
      return bytes;
    }
    java.io.ByteArrayOutputStream collected = new java.io.ByteArrayOutputStream(CHUNK);
    byte[] piece = new byte[CHUNK];
    int left = n;
    while (left > 0) {
      int step = Math.min(left, CHUNK);
      in.readFully(piece, 0, step);
      collected.write(piece, 0, step);
      left -= step;
    }
    return collected.toByteArray();
  }

  /** A tag: subtype and type bytes, then for type 7 the class id. */
  public Tag readTag() throws IOException {
    int subtype = in.readUnsignedByte();
    int type = in.readUnsignedByte();
    long classId = type == TpValue.OBJECT ? in.readLong() : 0;
    return new Tag(subtype, type, classId);
  }

  /** A String body: int32 length and that many UTF-8 bytes. */
  public String readStringBody() throws IOException {
    int n = in.readInt();
    if (n < 0) {
      throw new ProtocolException("negative string length " + n);
    }
    if (n > MAX_STRING_BYTES) {
      throw new ProtocolException("string length " + n + " beyond " + MAX_STRING_BYTES);
    }
    return new String(readBytes(n), StandardCharsets.UTF_8);
  }

  public String readTaggedString() throws IOException {
    Tag tag = readTag();
    if (tag.type() != TpValue.STRING) {
      throw new ProtocolException("a String was expected, tag type " + tag.type());
    }
    return readStringBody();
  }

  /** A tagged integer of any width, as the command and packet fields are read. */
  public long readTaggedInteger() throws IOException {
    Tag tag = readTag();
    switch (tag.type()) {
      case TpValue.INT16: return in.readShort();
      case TpValue.INT32: return in.readInt();
      case TpValue.INT64: return in.readLong();
      default: throw new ProtocolException("an integer was expected, tag type " + tag.type());
    }
  }

  /** A List tag (its two bytes are not checked) and its count. */
  public int readListHeader() throws IOException {
    in.readUnsignedByte();
    in.readUnsignedByte();
    return in.readInt();
  }

  /** One tagged value. */
  public TpValue readValue() throws IOException {
    Tag tag = readTag();
    switch (tag.type()) {
      case TpValue.STRING: return TpValue.string(readStringBody());
      case TpValue.INT16: return TpValue.int16(in.readShort());
      case TpValue.INT32: return TpValue.int32(in.readInt());
      case TpValue.INT64: return TpValue.int64(in.readLong());
      case TpValue.LIST: return TpValue.list(in.readInt());
      case TpValue.OBJECT: return readObjectBody(tag.classId());
      default: throw new ProtocolException("invalid tag type " + tag.type());
    }
  }

  private TpValue readObjectBody(long classId) throws IOException {
    if (classId == Protocol.TP_STRING) {
      return TpValue.string(readStringBody());
    }
    if (classId == Protocol.TP_INT16) {
      return TpValue.int16(in.readShort());
    }
    if (classId == Protocol.TP_INT32) {
      return TpValue.int32(in.readInt());
    }
    if (classId == Protocol.TP_INT64) {
      return TpValue.int64(in.readLong());
    }
    if (classId == Protocol.TP_LIST) {
      return TpValue.list(in.readInt());
    }
    if (classId == Protocol.TP_OBJECT || classId == Protocol.TP_NULL
        || classId == Protocol.TP_LIST_TERMINATOR) {
      return TpValue.object(classId, null);
    }
    if (classId == Protocol.HPP_INT64_ARRAY) {
      // The client's writer sends this class as its tag alone.
      return TpValue.object(classId, new long[0]);
    }
    if (classId == Protocol.HPP_OBJECT_INFO_ARRAY) {
      return TpValue.object(classId, Hpp.readObjectInfos(this));
    }
    if (classId == Protocol.HPP_VARIANT) {
      return TpValue.object(classId, Hpp.readVariant(this, 0));
    }
    if (classId == Protocol.HPP_VARIANT_PAIR) {
      return TpValue.object(classId,
          new HppVariant[] {Hpp.readVariant(this, 0), Hpp.readVariant(this, 0)});
    }
    if (classId == Protocol.HPP_VARIANT_ARRAY) {
      return TpValue.object(classId, Hpp.readVariantList(this, 0));
    }
    throw new ProtocolException(String.format("unknown object class id %016X", classId));
  }

  /** A count announced by the peer: not negative; the items themselves bound the memory. */
  public int readCount() throws IOException {
    int n = in.readInt();
    if (n < 0) {
      throw new ProtocolException("negative count " + n);
    }
    return n;
  }

  /** The header: magic, version 2.0 and the numbered fields up to the end mark. */
  public Header readHeader() throws IOException {
    byte[] magic = new byte[Header.MAGIC.length];
    in.readFully(magic);
    if (!java.util.Arrays.equals(magic, Header.MAGIC)) {
      throw new ProtocolException("unsupported protocol");
    }
    int major = in.readUnsignedByte();
    int minor = in.readUnsignedByte();
    if (major != Header.MAJOR || minor != Header.MINOR) {
      throw new ProtocolException("unsupported protocol version " + major + "." + minor);
    }
    Header header = new Header();
    while (true) {
      int slot = (short) in.readInt();
      if (slot == 0) {
        return header;
      }
      if (slot < 0 || slot >= Header.SLOTS) {
        throw new ProtocolException("header id " + slot);
      }
      Tag tag = readTag();
      switch (tag.type()) {
        case TpValue.STRING: header.set(slot, TpValue.string(readStringBody())); break;
        case TpValue.INT16: header.set(slot, TpValue.int16(in.readShort())); break;
        case TpValue.INT32: header.set(slot, TpValue.int32(in.readInt())); break;
        case TpValue.INT64: header.set(slot, TpValue.int64(in.readLong())); break;
        default: throw new ProtocolException("invalid object found on stream");
      }
    }
  }

  /**
   * One message: the header, the packet body and the commands it announces with their
   * parameters; an "execstream" request carries its raw block after its parameters.
   */
  public Message readMessage() throws IOException {
    Header header = readHeader();
    TpValue classField = header.get(Header.CLASS_ID);
    if (classField == null || classField.type() != TpValue.INT64) {
      throw new ProtocolException("header without a packet class id");
    }
    long classId = classField.asLong();
    if (!Protocol.isKnownPacket(classId)) {
      throw new ProtocolException(String.format("unknown packet class id %016X", classId));
    }
    Packet packet = readPacketBody(classId);
    TpValue sequence = header.get(Header.SEQUENCE);
    packet.sequence = sequence != null && sequence.isInteger() ? sequence.asLong() : 0;
    if (packet.commandCount < 0) {
      throw new ProtocolException("negative command count " + packet.commandCount);
    }
    List<Command> commands = new ArrayList<>();
    for (int i = 0; i < packet.commandCount; i++) {
      commands.add(readCommand(classId));
    }
    return new Message(packet, commands);
  }

  private Packet readPacketBody(long classId) throws IOException {
    Packet packet = new Packet(classId);
    byte[] marker = new byte[Packet.MARKER.length];
    in.readFully(marker);
    if (!java.util.Arrays.equals(marker, Packet.MARKER)) {
      throw new ProtocolException("packet marker mismatch");
    }
    if (Protocol.isResponseForm(classId)) {
      packet.status = (short) readTaggedInteger();
      packet.text1 = readTaggedString();
      packet.text2 = readTaggedString();
      packet.code = (int) readTaggedInteger();
    }
    packet.commandCount = readListHeader();
    return packet;
  }

  private Command readCommand(long packetClassId) throws IOException {
    boolean responseForm = Protocol.isResponseForm(packetClassId);
    Command command = new Command();
    command.name = cut(readTaggedString());
    command.value = (int) readTaggedInteger();
    if (responseForm) {
      command.responseForm = true;
      command.success = readTaggedInteger() != 0;
      command.text1 = readTaggedString();
      command.text2 = readTaggedString();
      command.code = (int) readTaggedInteger();
    }
    int count = readListHeader();
    if (count < 0) {
      throw new ProtocolException("negative parameter count " + count);
    }
    for (int i = 0; i < count; i++) {
      String name = cut(readTaggedString());
      command.params.add(new Param(name, readValue()));
    }
    // A streamed request (always a plain command packet) carries its block after the parameters.
    if (packetClassId == Protocol.COMMAND_PACKET && Protocol.EXECSTREAM.equals(command.name)) {
      TpValue length = command.get("datalength");
      if (length == null || !length.isInteger()) {
        throw new ProtocolException("execstream without datalength");
      }
      long n = length.asLong();
      if (n < 0 || n > MAX_STRING_BYTES) {
        throw new ProtocolException("execstream length " + n);
      }
      int allowed = blockCut == null ? -1 : blockCut.allowed(command);
      if (allowed >= 0 && allowed < n) {
        readBytes(allowed);
        throw new BlockCut(command, allowed);
      }
      command.data = readBytes((int) n);
    }
    return command;
  }

  /** Names keep at most their first ten characters, as every TP reader keeps them. */
  static String cut(String name) {
    return name.length() > Protocol.NAME_LIMIT ? name.substring(0, Protocol.NAME_LIMIT) : name;
  }

  /** Reads until the stream ends; true when it ended cleanly before any byte of a message. */
  public boolean atEnd() throws IOException {
    in.mark(1);
    int b = in.read();
    if (b < 0) {
      return true;
    }
    in.reset();
    return false;
  }

  /** Thrown for a stream that ends inside a message. */
  public static boolean isEnd(IOException e) {
    return e instanceof EOFException;
  }

  /** The two or ten bytes before a body. */
  public record Tag(int subtype, int type, long classId) {}
}
