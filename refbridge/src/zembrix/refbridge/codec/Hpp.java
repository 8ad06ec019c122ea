package zembrix.refbridge.codec;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The HPP value bodies: strings with a 16-bit length, 20-byte object references, variant
 * bodies, arrays of them, and object-info lists.
 *
 * <p>The client writes arrays and pairs under the HPP class names and reads them under
 * "java.util.List" and "net.vyr.common.Pair". A float goes out as "java.lang.Float", the name
 * Java gives the class; "java.lang.FLOAT" is read as well. The reader takes both spellings of
 * each, the writer uses the client's reading names. A class name that is not UTF-8 is refused.
 *
 * <p>"" (type none) and "java.lang.Void" are asymmetric: the client writes them with an int64 0,
 * but its read table has no row for them, so like every name it does not list they reach it
 * with a 20-byte object reference. The reader takes the client's 8 bytes, the writer sends 20.
 */
public final class Hpp {
  private Hpp() {}

  public static final String STRING = "java.lang.String";
  public static final String INTEGER = "java.lang.Integer";
  public static final String LONG = "java.lang.Long";
  public static final String SHORT = "java.lang.Short";
  public static final String DOUBLE = "java.lang.Double";
  public static final String FLOAT = "java.lang.Float";
  public static final String FLOAT_UPPER = "java.lang.FLOAT";
  public static final String BYTE = "java.lang.Byte";
  public static final String BOOLEAN = "java.lang.Boolean";
  public static final String CHARACTER = "java.lang.Character";
  public static final String VOID = "java.lang.Void";
  public static final String NONE = "";
  public static final String LIST = "java.util.List";
  public static final String PAIR = "net.vyr.common.Pair";
  public static final String DELIMITER_CLASS = "net.vyr.console.qrk.QRKDelimiter";
  public static final String EXCEPTION = "java.lang.Exception";
  public static final String HPP_ARRAY = "net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject";
  public static final String HPP_PAIR = "net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject";
  public static final String OBJECT = "java.lang.Object";

  /** Longest HPP string: its length travels as a signed 16-bit number. */
  public static final int MAX_STRING_BYTES = Short.MAX_VALUE;

  public static String readString(TpInput in) throws IOException {
    int n = in.readInt16();
    if (n < 0) {
      throw new ProtocolException("negative HPP string length " + n);
    }
    return new String(in.readBytes(n), StandardCharsets.UTF_8);
  }

  /** A class name: an HPP string whose bytes must be well-formed UTF-8. */
  static String readClassName(TpInput in) throws IOException {
    int n = in.readInt16();
    if (n < 0) {
      throw new ProtocolException("negative HPP string length " + n);
    }
    byte[] bytes = in.readBytes(n);
    try {
      return StandardCharsets.UTF_8.newDecoder()
          .onMalformedInput(CodingErrorAction.REPORT)
          .onUnmappableCharacter(CodingErrorAction.REPORT)
          .decode(ByteBuffer.wrap(bytes)).toString();
    } catch (CharacterCodingException e) {
      throw new ProtocolException("class name that is not UTF-8");
    }
  }

  public static void writeString(TpOutput out, String text) throws IOException {
    byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
    if (bytes.length > MAX_STRING_BYTES) {
      throw new IllegalArgumentException(
          "text of " + bytes.length + " bytes does not fit an HPP string");
    }
    out.writeInt16(bytes.length);
    out.writeBytes(bytes);
  }

  public static ObjectRef readObjectRef(TpInput in) throws IOException {
    int session = in.readInt32();
    long project = in.readInt64();
    long object = in.readInt64();
    return new ObjectRef(session, project, object);
  }

  public static void writeObjectRef(TpOutput out, ObjectRef ref) throws IOException {
    out.writeInt32(ref.sessionId());
    out.writeInt64(ref.projectId());
    out.writeInt64(ref.objectId());
  }

  public static List<ObjectRef> readObjectInfos(TpInput in) throws IOException {
    int n = in.readCount();
    List<ObjectRef> infos = new ArrayList<>(Math.min(n, 1024));
    for (int i = 0; i < n; i++) {
      infos.add(readObjectRef(in));
    }
    return infos;
  }

  public static void writeObjectInfos(TpOutput out, List<ObjectRef> infos) throws IOException {
    out.writeInt32(infos.size());
    for (ObjectRef ref : infos) {
      writeObjectRef(out, ref);
    }
  }

  static List<HppVariant> readVariantList(TpInput in, int depth) throws IOException {
    int n = in.readCount();
    List<HppVariant> items = new ArrayList<>(Math.min(n, 1024));
    for (int i = 0; i < n; i++) {
      items.add(readVariant(in, depth + 1));
    }
    return items;
  }

  /** One variant body: class name, then the payload that the name selects. */
  public static HppVariant readVariant(TpInput in, int depth) throws IOException {
    if (depth > TpInput.MAX_VARIANT_DEPTH) {
      throw new ProtocolException("variant bodies nested deeper than " + TpInput.MAX_VARIANT_DEPTH);
    }
    String name = readClassName(in);
    switch (name) {
      case NONE:
      case VOID:
        in.readInt64();
        return new HppVariant(name, null);
      case STRING: return new HppVariant(name, readString(in));
      case INTEGER: return new HppVariant(name, in.readInt32());
      case LONG: return new HppVariant(name, in.readInt64());
      case SHORT: return new HppVariant(name, in.readInt16());
      case DOUBLE: return new HppVariant(name, in.readDouble());
      case FLOAT:
      case FLOAT_UPPER:
        return new HppVariant(name, in.readFloat());
      case BYTE: return new HppVariant(name, (byte) in.readByte());
      case BOOLEAN: return new HppVariant(name, in.readByte() != 0);
      case CHARACTER: return new HppVariant(name, (char) in.readByte());
      case LIST:
      case HPP_ARRAY:
        return new HppVariant(name, readVariantList(in, depth));
      case PAIR:
      case HPP_PAIR:
        return new HppVariant(name,
            new HppVariant[] {readVariant(in, depth + 1), readVariant(in, depth + 1)});
      case DELIMITER_CLASS: return new HppVariant(name, HppVariant.DELIMITER);
      case EXCEPTION:
        return new HppVariant(name, new HppVariant.ExceptionText(
            readString(in), readString(in), readString(in), readString(in)));
      default: return new HppVariant(name, readObjectRef(in));
    }
  }

  @SuppressWarnings("unchecked")
  public static void writeVariant(TpOutput out, HppVariant v) throws IOException {
    String name = v.className();
    writeString(out, name);
    Object value = v.value();
    switch (name) {
      case NONE:
      case VOID:
        writeObjectRef(out, value instanceof ObjectRef ref ? ref : new ObjectRef(0, 0, 0));
        return;
      case STRING: writeString(out, (String) value); return;
      case INTEGER: out.writeInt32((Integer) value); return;
      case LONG: out.writeInt64((Long) value); return;
      case SHORT: out.writeInt16((Short) value); return;
      case DOUBLE: out.writeDouble((Double) value); return;
      case FLOAT:
      case FLOAT_UPPER:
        out.writeFloat((Float) value);
        return;
      case BYTE: out.writeByte((Byte) value); return;
      case BOOLEAN: out.writeByte((Boolean) value ? 1 : 0); return;
      case CHARACTER: out.writeByte((Character) value); return;
      case LIST:
      case HPP_ARRAY: {
        List<HppVariant> items = (List<HppVariant>) value;
        out.writeInt32(items.size());
        for (HppVariant item : items) {
          writeVariant(out, item);
        }
        return;
      }
      case PAIR:
      case HPP_PAIR: {
        HppVariant[] pair = (HppVariant[]) value;
        writeVariant(out, pair[0]);
        writeVariant(out, pair[1]);
        return;
      }
      case DELIMITER_CLASS: return;
      case EXCEPTION: {
        HppVariant.ExceptionText e = (HppVariant.ExceptionText) value;
        writeString(out, e.message());
        writeString(out, e.localizedMessage());
        writeString(out, e.stackTrace());
        writeString(out, e.realName());
        return;
      }
      default: writeObjectRef(out, (ObjectRef) value);
    }
  }
}
