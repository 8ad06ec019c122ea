package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import net.vyr.console.qrk.InvalidObjectIdException;
import net.vyr.console.qrk.QRKHelper;
import net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Hpp;
import zembrix.refbridge.codec.HppVariant;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.gateway.Gateway;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.gateway.Signature;
import zembrix.refbridge.gateway.ValueConverter;
import zembrix.refbridge.script.ScriptBook;
import zembrix.refbridge.script.Step;
import zembrix.refbridge.script.Tokens;
import zembrix.refbridge.testing.Probe;

/** Reflection dispatch, result encoding, the object table and the script book. */
final class GatewayTest {
  private GatewayTest() {}

  static final ObjectTable TABLE = ObjectTable.instance();
  static final Gateway GATEWAY = new Gateway(TABLE, () -> 3);

  static String resultText(List<Param> params) {
    StringBuilder s = new StringBuilder();
    for (Param p : params) {
      s.append(p.name()).append('=').append(p.value()).append(' ');
    }
    return s.toString().trim();
  }

  static void register(Check check) {
    check.add("signatures name each argument's type", () -> {
      ClassLoader loader = GatewayTest.class.getClassLoader();
      List<Signature.Entry> e = Signature.parse("ZIJTLjava.lang.Object;[Ljava.lang.String;"
          + "Ljava.util.Map$Entry;Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;BCDFS",
          loader);
      List<Class<?>> types = e.stream().<Class<?>>map(Signature.Entry::type).toList();
      equal(List.of(boolean.class, int.class, long.class, String.class, Object.class,
          String[].class, Map.Entry.class,
          net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray.class, byte.class, char.class,
          double.class, float.class, short.class), types, "types");
      isTrue(!e.get(3).isObject() && e.get(4).isObject() && e.get(7).isObject(), "object entries");
      equal(List.of(), Signature.parse("", loader), "empty signature");
      raises(IllegalArgumentException.class, () -> Signature.parse("Q", loader), "unknown letter");
      raises(IllegalArgumentException.class, () -> Signature.parse("Ljava.lang.Object", loader),
          "missing ';'");
      raises(ClassNotFoundException.class, () -> Signature.parse("Lno.such.Class;", loader),
          "unknown class");
    });

    check.add("the object table counts hand-outs and never reuses an id", () -> {
      Object o = new Object();
      ObjectTable.Row first = TABLE.handOut(o, 4, 3);
      ObjectTable.Row again = TABLE.handOut(o, 9, 3);
      equal(first.objectId, again.objectId, "same object, same id");
      equal(2L, again.refCount(), "two references");
      equal(4L, again.projectId, "project of the first hand-out");
      equal(1L, TABLE.release(first.objectId), "one left");
      equal(0L, TABLE.release(first.objectId), "gone");
      equal(-1L, TABLE.release(first.objectId), "unknown id");
      ObjectTable.Row next = TABLE.handOut(o, 4, 3);
      isTrue(next.objectId > first.objectId, "a new id for the object handed out anew");
      TABLE.release(next.objectId);
    });

    check.add("static calls convert arguments by the signature's letters", () -> {
      Object s = "remote";
      long id = TABLE.handOut(s, 0, 3).objectId;
      Gateway.Result r = GATEWAY.callStatic(Probe.class.getName(), "all", "ZIJTLjava.lang.Object;",
          List.of(TpValue.int16(1), TpValue.int32(3), TpValue.int64(4), TpValue.string("x"),
              TpValue.int64(id)));
      equal("Z=true,I=3,J=4,T=x,L=java.lang.String:remote", r.value(), "all kinds");
      r = GATEWAY.callStatic(Probe.class.getName(), "describe", "Ljava.lang.Object;",
          List.of(TpValue.object(Protocol.TP_OBJECT, null)));
      equal("null", r.value(), "null argument");
      raises(IllegalArgumentException.class, () -> GATEWAY.callStatic(Probe.class.getName(),
          "plusOne", "I", List.of()), "argument count differs from the signature");
      raises(NoSuchMethodException.class, () -> GATEWAY.callStatic(Probe.class.getName(),
          "plusOne", "T", List.of(TpValue.string("1"))), "no such overload");
      TABLE.release(id);
    });

    check.add("public methods of hidden classes are found through their interfaces", () -> {
      List<String> list = new ArrayList<>(List.of("a"));
      long listId = TABLE.handOut(list, 0, 3).objectId;
      Gateway.Result it = GATEWAY.callMethod(listId, "iterator", "", List.of());
      long itId = TABLE.handOut(it.value(), 0, 3).objectId;
      equal(true, GATEWAY.callMethod(itId, "hasNext", "", List.of()).value(), "hasNext");
      equal("a", GATEWAY.callMethod(itId, "next", "", List.of()).value(), "next");
      equal(true, GATEWAY.callMethod(listId, "add", "Ljava.lang.Object;",
          List.of(TpValue.string("b"))).value(), "add(Object) with a string value");
      equal(List.of("a", "b"), list, "list grew");
      TABLE.release(itId);
      TABLE.release(listId);
    });

    check.add("results travel by the declared Java type", () -> {
      ValueConverter v = GATEWAY.values();
      equal("", resultText(v.resultParams(void.class, null, 0)), "void");
      equal("result=int64:1", resultText(v.resultParams(boolean.class, true, 0)), "boolean");
      equal("result=int64:-3", resultText(v.resultParams(byte.class, (byte) -3, 0)), "byte");
      equal("result=int64:70000", resultText(v.resultParams(int.class, 70000, 0)), "int");
      equal("result=string:A", resultText(v.resultParams(char.class, 'A', 0)), "char");
      equal("result=string:2.5", resultText(v.resultParams(double.class, 2.5, 0)), "double");
      equal("result=string:x", resultText(v.resultParams(String.class, "x", 0)), "String");
      equal("", resultText(v.resultParams(String.class, null, 0)), "a null String sends nothing");
      equal("result=int64array:0,1", resultText(v.resultParams(long[].class, new long[] {0, 1}, 0)),
          "long[]");
      equal("result=int64:0 projectid=int64:0", resultText(v.resultParams(Object.class, null, 0)),
          "null object");
      Probe p = new Probe("p");
      String text = resultText(v.resultParams(Probe.class, p, 6));
      long id = TABLE.handOut(p, 0, 3).objectId;
      equal("result=int64:" + id + " projectid=int64:6", text, "object id and its project");
      TABLE.release(id);
      TABLE.release(id);
    });

    check.add("fields and constructors", () -> {
      Object p = GATEWAY.newObject(Probe.class.getName(), "T", List.of(TpValue.string("t")));
      long id = TABLE.handOut(p, 0, 3).objectId;
      GATEWAY.setField(id, "count", TpValue.int32(5));
      equal(5, GATEWAY.getField(id, "count").value(), "int field");
      GATEWAY.setStatic(Probe.class.getName(), "lastText", TpValue.string("s"));
      equal("s", GATEWAY.getStatic(Probe.class.getName(), "lastText").value(), "static field");
      raises(NoSuchFieldException.class, () -> GATEWAY.getStatic(Probe.class.getName(), "text"),
          "an instance field is no static one");
      equal(true, GATEWAY.instanceOf(id, "java.lang.Object"), "instanceof");
      TABLE.release(id);
    });

    check.add("scripts match op code and method, skip and apply once", () -> {
      ScriptBook book = new ScriptBook();
      book.add("execmethod/length", 1, List.of(new Step(Step.SILENT, List.of())));
      Command length = new Command("execmethod").add("methodname", TpValue.string("length"));
      Command other = new Command("execmethod").add("methodname", TpValue.string("size"));
      equal(null, book.take(other), "other method");
      equal(null, book.take(length), "skipped once");
      isTrue(book.take(length) != null, "applies");
      equal(null, book.take(length), "used once");
      raises(IllegalArgumentException.class, () -> book.add("*", 0,
          List.of(new Step(Step.DROP, List.of()), new Step(Step.SILENT, List.of()))),
          "a terminal step must be last");
      raises(IllegalArgumentException.class, () -> new Step("bogus", List.of()), "unknown step");
    });

    check.add("control tokens escape blanks, percent, semicolons and UTF-8", () -> {
      for (String text : List.of("a b", "100%", "x;y", "\u00e9", "", "line\nbreak")) {
        equal(text, Tokens.unescape(Tokens.escape(text)), "round trip of " + text);
        isTrue(!Tokens.escape(text).contains(" ") && !Tokens.escape(text).contains(";"),
            "no blank or ';' in " + Tokens.escape(text));
      }
      equal("a b", Tokens.unescape("a%20b"), "escape");
    });
    check.add("HPP arguments reach Java as the simulated HPP classes", () -> {
      Object s = "remote";
      long id = TABLE.handOut(s, 0, 3).objectId;
      TpValue array = TpValue.object(Protocol.HPP_VARIANT_ARRAY, List.of(
          new HppVariant(Hpp.BOOLEAN, true), new HppVariant(Hpp.INTEGER, -1),
          new HppVariant(Hpp.OBJECT, new ObjectRef(3, 0, id)),
          new HppVariant(Hpp.HPP_ARRAY, List.of(new HppVariant(Hpp.LONG, 5L))),
          new HppVariant(Hpp.VOID, null)));
      equal("java.lang.Boolean:true,java.lang.Integer:-1,java.lang.String:remote,"
          + "[java.lang.Long:5],null",
          GATEWAY.callStatic(Probe.class.getName(), "describeVariants",
              "Lnet.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;", List.of(array)).value(),
          "variant array");
      TpValue infos = TpValue.object(Protocol.HPP_OBJECT_INFO_ARRAY,
          List.of(new ObjectRef(3, 0, 1), new ObjectRef(3, 0, 2)));
      equal(2, GATEWAY.callStatic(Probe.class.getName(), "countInfos",
          "Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;", List.of(infos)).value(),
          "object-info list");
      TABLE.release(id);
    });

    check.add("the helper's type codes, class hierarchy and bulk release", () -> {
      long s = TABLE.handOut(new String("s"), 0, 3).objectId;
      long i = TABLE.handOut(Integer.valueOf(70000), 0, 3).objectId;
      long l = TABLE.handOut(new ArrayList<>(), 0, 3).objectId;
      equal(19, QRKHelper.getObjectTypeId(3, 0, s), "String");
      equal(3, QRKHelper.getObjectTypeId(3, 0, i), "Integer");
      equal(10, QRKHelper.getObjectTypeId(3, 0, l), "any other object");
      String hierarchy = QRKHelper.getClassHierarchy(3, 0, l);
      isTrue(hierarchy.startsWith("java.util.ArrayList;") && hierarchy.contains("java.util.List")
          && hierarchy.contains("java.lang.Object"), hierarchy);
      equal(2, QRKHelper.bulkRelease(new QRKHPPObjectInfoArray(
          List.of(new ObjectRef(3, 0, s), new ObjectRef(3, 0, i), new ObjectRef(3, 0, 999999)))),
          "two of the three were held");
      raises(InvalidObjectIdException.class, () -> QRKHelper.getObjectTypeId(3, 0, s),
          "released");
      TABLE.release(l);
    });
  }
}
