package zembrix.refbridge.codec;

import java.util.List;

/**
 * One tagged TP value as read or to be written: its tag type, for type 7 the class id, and the
 * value (String, Long for the integer types and list counts, or the body of an object class).
 */
public final class TpValue {
  public static final int STRING = 2;
  public static final int INT16 = 3;
  public static final int INT32 = 4;
  public static final int INT64 = 5;
  public static final int LIST = 6;
  public static final int OBJECT = 7;

  private final int type;
  private final long classId;
  private final Object value;

  private TpValue(int type, long classId, Object value) {
    this.type = type;
    this.classId = classId;
    this.value = value;
  }

  public static TpValue string(String text) {
    return new TpValue(STRING, Protocol.TP_STRING, text);
  }

  public static TpValue int16(int v) {
    return new TpValue(INT16, Protocol.TP_INT16, (long) (short) v);
  }

  public static TpValue bool(boolean v) {
    return int16(v ? 1 : 0);
  }

  public static TpValue int32(int v) {
    return new TpValue(INT32, Protocol.TP_INT32, (long) v);
  }

  public static TpValue int64(long v) {
    return new TpValue(INT64, Protocol.TP_INT64, v);
  }

  public static TpValue list(int count) {
    return new TpValue(LIST, Protocol.TP_LIST, (long) count);
  }

  /** An object of type 7; body as described by {@link Hpp} for the HPP classes, else null. */
  public static TpValue object(long classId, Object body) {
    return new TpValue(OBJECT, classId, body);
  }

  public int type() {
    return type;
  }

  public long classId() {
    return classId;
  }

  public Object value() {
    return value;
  }

  public boolean isInteger() {
    return type == INT16 || type == INT32 || type == INT64;
  }

  public long asLong() {
    return (Long) value;
  }

  public String asString() {
    return (String) value;
  }

  /** The type word of the control protocol's listings. */
  public String typeWord() {
    switch (type) {
      case STRING: return "string";
      case INT16: return "int16";
      case INT32: return "int32";
      case INT64: return "int64";
      case LIST: return "list";
      default: break;
    }
    if (classId == Protocol.TP_OBJECT) {
      return "null";
    }
    if (classId == Protocol.TP_NULL) {
      return "nullobj";
    }
    if (classId == Protocol.HPP_OBJECT_INFO_ARRAY) {
      return "objinfo";
    }
    if (classId == Protocol.HPP_VARIANT_ARRAY) {
      return "varray";
    }
    if (classId == Protocol.HPP_INT64_ARRAY) {
      return "int64array";
    }
    return "object";
  }

  /** The value text of the control protocol's listings. */
  public String valueText() {
    if (type != OBJECT) {
      return String.valueOf(value);
    }
    if (value instanceof List<?> list) {
      StringBuilder text = new StringBuilder();
      for (Object item : list) {
        if (text.length() > 0) {
          text.append(',');
        }
        text.append(item);
      }
      return text.toString();
    }
    if (value instanceof long[] longs) {
      StringBuilder text = new StringBuilder();
      for (long v : longs) {
        if (text.length() > 0) {
          text.append(',');
        }
        text.append(v);
      }
      return text.toString();
    }
    if (classId == Protocol.TP_OBJECT || classId == Protocol.TP_NULL) {
      return "";
    }
    return value == null ? String.format("%016X", classId) : String.valueOf(value);
  }

  @Override
  public String toString() {
    return typeWord() + ":" + valueText();
  }
}
