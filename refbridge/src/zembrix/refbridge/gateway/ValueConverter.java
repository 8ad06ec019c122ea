package zembrix.refbridge.gateway;

import java.util.ArrayList;
import java.util.List;
import java.util.function.IntSupplier;
import net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairList;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject;
import zembrix.refbridge.codec.Hpp;
import zembrix.refbridge.codec.HppVariant;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.TpValue;

/** TP values to Java arguments, and Java results to the parameters of a value answer. */
public final class ValueConverter {
  /** Class names the client turns into its own proxy kinds, most specific first. */
  private static final List<String> PROXY_CLASSES = List.of(
      "net.vyr.Tolvex.UserAuthentification", "net.vyr.Tolvex.ProjectNode",
      "net.vyr.Tolvex.ServerNode", "net.vyr.Tolvex.PropertyKey", "net.vyr.Tolvex.PropertyMap",
      "net.vyr.Tolvex.collections.NodeCollection", "net.vyr.Tolvex.ref.ObjectMoniker",
      "net.vyr.Tolvex.Node");

  private final ObjectTable table;
  private final IntSupplier session;

  ValueConverter(ObjectTable table, IntSupplier session) {
    this.table = table;
    this.session = session;
  }

  /**
   * The Java argument for a TP value. An object argument travels as an object id (0 for none),
   * the null argument or an HPP body; other arguments as their value.
   */
  public Object toJava(TpValue v, Class<?> type, boolean asObject) throws Exception {
    if (v.type() == TpValue.OBJECT) {
      Object body = objectBody(v);
      if (body == null && type.isPrimitive()) {
        throw new IllegalArgumentException("null for an argument of type " + type.getName());
      }
      return body;
    }
    if (asObject && v.type() == TpValue.INT64) {
      long id = v.asLong();
      return id == 0 ? null : table.get(id);
    }
    if (v.type() == TpValue.STRING) {
      return fromText(v.asString(), type);
    }
    if (v.type() == TpValue.LIST) {
      throw new IllegalArgumentException("a list header is no argument");
    }
    return fromInteger(v.asLong(), v.type(), type);
  }

  private static Object fromText(String text, Class<?> type) {
    if (type == char.class || type == Character.class) {
      if (text.isEmpty()) {
        throw new IllegalArgumentException("empty text for a char");
      }
      return text.charAt(0);
    }
    if (type == double.class || type == Double.class) {
      return Double.parseDouble(text);
    }
    if (type == float.class || type == Float.class) {
      return Float.parseFloat(text);
    }
    if (type == boolean.class || type == Boolean.class) {
      return Boolean.parseBoolean(text);
    }
    return text;
  }

  private static Object fromInteger(long value, int tpType, Class<?> type) {
    if (type == long.class || type == Long.class) {
      return value;
    }
    if (type == int.class || type == Integer.class) {
      return (int) value;
    }
    if (type == short.class || type == Short.class) {
      return (short) value;
    }
    if (type == byte.class || type == Byte.class) {
      return (byte) value;
    }
    if (type == boolean.class || type == Boolean.class) {
      return value != 0;
    }
    if (type == char.class || type == Character.class) {
      return (char) value;
    }
    if (type == double.class || type == Double.class) {
      return (double) value;
    }
    if (type == float.class || type == Float.class) {
      return (float) value;
    }
    // An object parameter given a plain value: its boxed form.
    switch (tpType) {
      case TpValue.INT16: return value != 0;
      case TpValue.INT32: return (int) value;
      default: return value;
    }
  }

  @SuppressWarnings("unchecked")
  private Object objectBody(TpValue v) throws Exception {
    long id = v.classId();
    if (id == Protocol.HPP_OBJECT_INFO_ARRAY) {
      return new QRKHPPObjectInfoArray((List<ObjectRef>) v.value());
    }
    if (id == Protocol.HPP_VARIANT_ARRAY) {
      return new QRKHPPVariantArrayObject(variantsToJava((List<HppVariant>) v.value()));
    }
    if (id == Protocol.HPP_VARIANT) {
      return variantToJava((HppVariant) v.value());
    }
    if (id == Protocol.HPP_VARIANT_PAIR) {
      HppVariant[] pair = (HppVariant[]) v.value();
      return new QRKHPPVariantPairObject(variantToJava(pair[0]), variantToJava(pair[1]));
    }
    if (id == Protocol.HPP_INT64_ARRAY) {
      return v.value();
    }
    return null;  // the null argument and every bodiless object
  }

  private List<Object> variantsToJava(List<HppVariant> items) throws Exception {
    List<Object> values = new ArrayList<>(items.size());
    for (HppVariant item : items) {
      values.add(variantToJava(item));
    }
    return values;
  }

  @SuppressWarnings("unchecked")
  public Object variantToJava(HppVariant v) throws Exception {
    Object value = v.value();
    if (value instanceof ObjectRef ref) {
      return ref.objectId() == 0 ? null : table.get(ref.objectId());
    }
    if (value instanceof List<?> list) {
      return new QRKHPPVariantArrayObject(variantsToJava((List<HppVariant>) list));
    }
    if (value instanceof HppVariant[] pair) {
      return new QRKHPPVariantPairObject(variantToJava(pair[0]), variantToJava(pair[1]));
    }
    if (value == HppVariant.DELIMITER) {
      return null;
    }
    return value;
  }

  /** A Java value as the variant body the client reads. */
  public HppVariant toVariant(Object value, long projectId) {
    if (value instanceof String s) {
      return new HppVariant(Hpp.STRING, s);
    }
    if (value instanceof Integer) {
      return new HppVariant(Hpp.INTEGER, value);
    }
    if (value instanceof Long) {
      return new HppVariant(Hpp.LONG, value);
    }
    if (value instanceof Short) {
      return new HppVariant(Hpp.SHORT, value);
    }
    if (value instanceof Double) {
      return new HppVariant(Hpp.DOUBLE, value);
    }
    if (value instanceof Float) {
      return new HppVariant(Hpp.FLOAT, value);
    }
    if (value instanceof Byte) {
      return new HppVariant(Hpp.BYTE, value);
    }
    if (value instanceof Boolean) {
      return new HppVariant(Hpp.BOOLEAN, value);
    }
    if (value instanceof Character c) {
      return c <= 0xFF ? new HppVariant(Hpp.CHARACTER, c) : new HppVariant(Hpp.STRING, c.toString());
    }
    if (value instanceof QRKHPPVariantArrayObject array) {
      return new HppVariant(Hpp.LIST, toVariants(array.getValues(), projectId));
    }
    if (value instanceof List<?> list) {
      return new HppVariant(Hpp.LIST, toVariants(list, projectId));
    }
    if (value instanceof QRKHPPVariantPairObject pair) {
      return new HppVariant(Hpp.PAIR, new HppVariant[] {
          toVariant(pair.getFirst(), projectId), toVariant(pair.getSecond(), projectId)});
    }
    if (value == null) {
      return new HppVariant(Hpp.OBJECT, new ObjectRef(0, 0, 0));
    }
    int asking = session.getAsInt();
    ObjectTable.Row row = table.handOut(value, projectId, asking);
    // The session of the client that asks: another client may have had the object first.
    return new HppVariant(proxyClassName(value),
        new ObjectRef(asking, row.projectId, row.objectId));
  }

  private List<HppVariant> toVariants(List<?> values, long projectId) {
    List<HppVariant> items = new ArrayList<>(values.size());
    for (Object v : values) {
      items.add(toVariant(v, projectId));
    }
    return items;
  }

  private static String proxyClassName(Object value) {
    for (String name : PROXY_CLASSES) {
      try {
        if (Class.forName(name).isInstance(value)) {
          return name;
        }
      } catch (ClassNotFoundException e) {
        // not simulated (yet): cannot be what the object is
      }
    }
    return value.getClass().getName();
  }

  /**
   * The "result" parameters for a value of the declared type: none for void; int64 for
   * boolean and the integer types; text for char and, as TP has no floating type, for float
   * and double; a CINT64Array for long[]; the HPP body for the HPP classes; any other type an
   * object id with its project id.
   */
  public List<Param> resultParams(Class<?> declared, Object value, long projectId) {
    List<Param> params = new ArrayList<>(2);
    if (declared == void.class) {
      return params;
    }
    TpValue result;
    if (declared == boolean.class) {
      result = TpValue.int64((Boolean) value ? 1 : 0);
    } else if (declared == byte.class || declared == short.class || declared == int.class
        || declared == long.class) {
      result = TpValue.int64(((Number) value).longValue());
    } else if (declared == char.class) {
      result = TpValue.string(value.toString());
    } else if (declared == float.class || declared == double.class) {
      result = TpValue.string(value.toString());
    } else if (declared == String.class) {
      if (value == null) {
        return params;
      }
      result = TpValue.string((String) value);
    } else if (declared == long[].class) {
      result = TpValue.object(Protocol.HPP_INT64_ARRAY, value == null ? new long[0] : value);
    } else if (value instanceof QRKHPPVariantArrayObject array) {
      result = TpValue.object(Protocol.HPP_VARIANT_ARRAY,
          toVariants(array.getValues(), projectId));
    } else if (value instanceof QRKHPPVariantPairList list) {
      List<HppVariant[]> pairs = new ArrayList<>(list.getPairs().size());
      for (QRKHPPVariantPairObject pair : list.getPairs()) {
        pairs.add(new HppVariant[] {
            toVariant(pair.getFirst(), projectId), toVariant(pair.getSecond(), projectId)});
      }
      result = TpValue.object(Protocol.HPP_VARIANT_PAIR_ARRAY, pairs);
    } else {
      long id = 0;
      long project = 0;
      if (value != null) {
        ObjectTable.Row row = table.handOut(value, projectId, session.getAsInt());
        id = row.objectId;
        project = row.projectId;
      }
      params.add(new Param("result", TpValue.int64(id)));
      params.add(new Param("projectid", TpValue.int64(project)));
      return params;
    }
    params.add(new Param("result", result));
    return params;
  }
}
