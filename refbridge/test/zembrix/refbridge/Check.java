package zembrix.refbridge;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** A small test runner: named cases, assertions that throw, a summary and an exit code. */
final class Check {
  interface Case {
    void run() throws Throwable;
  }

  private record Named(String name, Case body) {}

  private final List<Named> cases = new ArrayList<>();

  void add(String name, Case body) {
    cases.add(new Named(name, body));
  }

  int runAll(String[] only) {
    int failed = 0;
    int ran = 0;
    for (Named c : cases) {
      if (only.length > 0 && Arrays.stream(only).noneMatch(c.name()::contains)) {
        continue;
      }
      ran++;
      try {
        c.body().run();
        System.out.println("[ OK ] " + c.name());
      } catch (Throwable t) {
        failed++;
        System.out.println("[FAIL] " + c.name() + ": " + t);
        t.printStackTrace(System.out);
      }
    }
    System.out.println(ran + " cases, " + failed + " failed");
    return failed == 0 && ran > 0 ? 0 : 1;
  }

  static void equal(Object expected, Object actual, String what) {
    boolean same = expected instanceof byte[] e && actual instanceof byte[] a
        ? Arrays.equals(e, a) : java.util.Objects.equals(expected, actual);
    if (!same) {
      throw new AssertionError(what + ": expected <" + show(expected) + "> but was <"
          + show(actual) + ">");
    }
  }

  static void isTrue(boolean condition, String what) {
    if (!condition) {
      throw new AssertionError(what);
    }
  }

  static <T extends Throwable> T raises(Class<T> type, Case body, String what) {
    try {
      body.run();
    } catch (Throwable t) {
      if (type.isInstance(t)) {
        return type.cast(t);
      }
      throw new AssertionError(what + ": expected " + type.getSimpleName() + " but got " + t, t);
    }
    throw new AssertionError(what + ": expected " + type.getSimpleName() + ", nothing thrown");
  }

  private static String show(Object o) {
    return o instanceof byte[] b ? hexOf(b) : String.valueOf(o);
  }

  /** Bytes from hex digits; blanks, commas and line breaks are ignored. */
  static byte[] hex(String digits) {
    String clean = digits.replaceAll("[\\s,]", "");
    byte[] bytes = new byte[clean.length() / 2];
    for (int i = 0; i < bytes.length; i++) {
      bytes[i] = (byte) Integer.parseInt(clean.substring(2 * i, 2 * i + 2), 16);
    }
    return bytes;
  }

  static String hexOf(byte[] bytes) {
    StringBuilder s = new StringBuilder();
    for (byte b : bytes) {
      s.append(String.format("%02X ", b & 0xFF));
    }
    return s.toString().trim();
  }

  /** A tagged TP String as hex: 00 02, the 4-byte length, the bytes. */
  static String tstr(String text) {
    byte[] b = text.getBytes(StandardCharsets.UTF_8);
    return "00 02 " + String.format("%08X ", b.length) + hexOf(b);
  }

  /** An HPP string as hex: the 2-byte length, the bytes. */
  static String hstr(String text) {
    byte[] b = text.getBytes(StandardCharsets.UTF_8);
    return String.format("%04X ", b.length) + hexOf(b);
  }

  static byte[] concat(byte[]... parts) {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    for (byte[] p : parts) {
      out.writeBytes(p);
    }
    return out.toByteArray();
  }
}
