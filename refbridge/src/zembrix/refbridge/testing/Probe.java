package zembrix.refbridge.testing;

import java.lang.reflect.Constructor;
import java.util.List;
import net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject;

/**
 * Methods that take every argument kind and return every result letter of the bridge calls,
 * so that round trips can check each conversion on both sides.
 */
public class Probe {
  public static String lastText;

  public String text;
  public int count;

  public Probe() {
    this("");
  }

  public Probe(String text) {
    this.text = text;
  }

  public String getText() {
    return text;
  }

  public void setText(String text) {
    this.text = text;
  }

  /** The streamed write of "execstream": the bytes, as UTF-8, are added to the text. */
  public void write(byte[] data) {
    text = (text == null ? "" : text) + new String(data, java.nio.charset.StandardCharsets.UTF_8);
    count += data.length;
  }

  public int length() {
    return text == null ? -1 : text.length();
  }

  // Instance forms of the calls below, for "execmethod" on a remote object.
  public String mix(boolean z, int i, long j, String t, Object l) {
    return text + ":" + all(z, i, j, t, l);
  }

  public int countInfosOf(QRKHPPObjectInfoArray infos) {
    return text.length() + infos.size();
  }

  public boolean isEmpty() {
    return text.isEmpty();
  }

  public long longLength() {
    return text.length();
  }

  public byte byteAt(int index) {
    return (byte) text.charAt(index);
  }

  public short shortLength() {
    return (short) text.length();
  }

  public char charAt(int index) {
    return text.charAt(index);
  }

  public double halfLength() {
    return text.length() / 2.0;
  }

  public float halfLengthF() {
    return text.length() / 2.0f;
  }

  public long[] codes() {
    return text.chars().asLongStream().toArray();
  }

  public Probe twin() {
    return new Probe(text + text);
  }

  @Override
  public String toString() {
    return "Probe(" + text + ")";
  }

  public static void nothing() {
    lastText = "nothing";
  }

  public static boolean negate(boolean b) {
    return !b;
  }

  public static int plusOne(int i) {
    return i + 1;
  }

  public static long plusOne(long j) {
    return j + 1;
  }

  public static byte toByte(int i) {
    return (byte) i;
  }

  public static short toShort(int i) {
    return (short) i;
  }

  public static String concat(String a, String b) {
    return a + b;
  }

  public static char firstChar(String s) {
    return s.charAt(0);
  }

  public static double half(long j) {
    return j / 2.0;
  }

  public static float halfF(long j) {
    return j / 2.0f;
  }

  /** 'A': the numbers 0 to n - 1. */
  public static long[] range(int n) {
    long[] values = new long[n];
    for (int i = 0; i < n; i++) {
      values[i] = i;
    }
    return values;
  }

  public static Probe make(String text) {
    return new Probe(text);
  }

  public static String describe(Object o) {
    return o == null ? "null" : o.getClass().getName() + ":" + o;
  }

  public static String all(boolean z, int i, long j, String t, Object l) {
    return "Z=" + z + ",I=" + i + ",J=" + j + ",T=" + t + ",L=" + describe(l);
  }

  public static int countInfos(QRKHPPObjectInfoArray infos) {
    return infos.size();
  }

  /** The values of a variant array, each as "Class:value", joined by ",". */
  public static String describeVariants(QRKHPPVariantArrayObject array) {
    StringBuilder text = new StringBuilder();
    for (Object v : array.getValues()) {
      if (text.length() > 0) {
        text.append(',');
      }
      text.append(describeValue(v));
    }
    return text.toString();
  }

  private static String describeValue(Object v) {
    if (v instanceof QRKHPPVariantArrayObject array) {
      return "[" + describeVariants(array) + "]";
    }
    if (v instanceof QRKHPPVariantPairObject pair) {
      return "(" + describeValue(pair.getFirst()) + " " + describeValue(pair.getSecond()) + ")";
    }
    return describe(v);
  }

  /** Throws an exception of the named class, built with its (String) constructor. */
  public static void fail(String className, String message) throws Throwable {
    Class<?> cls = Class.forName(className);
    Constructor<?> ctor = cls.getConstructor(String.class);
    throw (Throwable) ctor.newInstance(message);
  }

  /** A list of what {@link #describe} shows, for calls that hand lists around. */
  public static List<Object> listOf(String a, String b) {
    return new java.util.ArrayList<>(List.of(a, b));
  }
}
