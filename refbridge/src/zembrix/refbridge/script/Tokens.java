package zembrix.refbridge.script;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/** Tokens of the control protocol: blank-separated, with %XX for any byte. */
public final class Tokens {
  private Tokens() {}

  public static List<String> split(String line) {
    List<String> tokens = new ArrayList<>();
    for (String raw : line.split(" ")) {
      if (!raw.isEmpty()) {
        tokens.add(raw);
      }
    }
    return tokens;
  }

  /** The text of a token; the lone token "%" is the empty text. */
  public static String unescape(String token) {
    if (token.indexOf('%') < 0) {
      return token;
    }
    if (token.equals("%")) {
      return "";
    }
    ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    byte[] raw = token.getBytes(StandardCharsets.UTF_8);
    for (int i = 0; i < raw.length; i++) {
      if (raw[i] == '%' && i + 2 < raw.length) {
        bytes.write(Integer.parseInt(new String(raw, i + 1, 2, StandardCharsets.US_ASCII), 16));
        i += 2;
      } else if (raw[i] == '%') {
        throw new IllegalArgumentException("incomplete escape in " + token);
      } else {
        bytes.write(raw[i]);
      }
    }
    return bytes.toString(StandardCharsets.UTF_8);
  }

  /** Escapes blanks, '%', ';', control characters and every non-ASCII byte. */
  public static String escape(String text) {
    StringBuilder out = new StringBuilder();
    for (byte b : text.getBytes(StandardCharsets.UTF_8)) {
      int c = b & 0xFF;
      if (c <= ' ' || c == '%' || c == ';' || c >= 0x7F) {
        out.append(String.format("%%%02X", c));
      } else {
        out.append((char) c);
      }
    }
    return out.length() == 0 ? "%" : out.toString();
  }

  public static byte[] hex(String text) {
    String digits = text.startsWith("0x") || text.startsWith("0X") ? text.substring(2) : text;
    if (digits.length() % 2 != 0) {
      throw new IllegalArgumentException("odd number of hex digits: " + text);
    }
    byte[] bytes = new byte[digits.length() / 2];
    for (int i = 0; i < bytes.length; i++) {
      bytes[i] = (byte) Integer.parseInt(digits.substring(2 * i, 2 * i + 2), 16);
    }
    return bytes;
  }

  public static String hex(byte[] bytes) {
    StringBuilder out = new StringBuilder(bytes.length * 2);
    for (byte b : bytes) {
      out.append(String.format("%02X", b & 0xFF));
    }
    return out.toString();
  }

  public static long classId(String text) {
    String digits = text.startsWith("0x") || text.startsWith("0X") ? text.substring(2) : text;
    return Long.parseUnsignedLong(digits, 16);
  }
}
