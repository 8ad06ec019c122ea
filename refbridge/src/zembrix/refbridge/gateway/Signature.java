package zembrix.refbridge.gateway;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * An argument signature as the client sends it: one entry per argument, Z I J T B C D F S,
 * "L" class ";", "A" class ";" (an HPP list) or "[" before an entry; class names dotted,
 * nested classes joined by "$".
 */
public final class Signature {
  /** One argument: its letter ('L' and 'A' for classes, '[' for arrays) and Java type. */
  public record Entry(char letter, Class<?> type) {
    /** Whether the argument travels as an object (an id, a null or an HPP body). */
    public boolean isObject() {
      return letter == 'L' || letter == 'A' || letter == '[';
    }
  }

  private Signature() {}

  private static final Map<String, List<Entry>> PARSED = new ConcurrentHashMap<>();

  /** The entries of a signature; signatures seen before are not parsed again. */
  public static List<Entry> parse(String signature, ClassLoader loader)
      throws ClassNotFoundException {
    List<Entry> known = PARSED.get(signature);
    if (known != null) {
      return known;
    }
    List<Entry> entries = parseNew(signature, loader);
    PARSED.put(signature, entries);
    return entries;
  }

  private static List<Entry> parseNew(String signature, ClassLoader loader)
      throws ClassNotFoundException {
    List<Entry> entries = new ArrayList<>();
    int[] at = {0};
    while (at[0] < signature.length()) {
      entries.add(entry(signature, at, loader));
    }
    return List.copyOf(entries);
  }

  private static Entry entry(String s, int[] at, ClassLoader loader)
      throws ClassNotFoundException {
    char c = s.charAt(at[0]++);
    switch (c) {
      case 'Z': return new Entry(c, boolean.class);
      case 'I': return new Entry(c, int.class);
      case 'J': return new Entry(c, long.class);
      case 'T': return new Entry(c, String.class);
      case 'B': return new Entry(c, byte.class);
      case 'C': return new Entry(c, char.class);
      case 'D': return new Entry(c, double.class);
      case 'F': return new Entry(c, float.class);
      case 'S': return new Entry(c, short.class);
      case 'L':
      case 'A': {
        int end = s.indexOf(';', at[0]);
        if (end < 0) {
          throw new IllegalArgumentException("signature entry without ';': " + s);
        }
        String name = s.substring(at[0], end);
        at[0] = end + 1;
        return new Entry(c, Class.forName(name, true, loader));
      }
      case '[': {
        if (at[0] >= s.length()) {
          throw new IllegalArgumentException("signature ends after '[': " + s);
        }
        Entry element = entry(s, at, loader);
        return new Entry('[', element.type().arrayType());
      }
      default:
        throw new IllegalArgumentException("unknown signature letter '" + c + "' in " + s);
    }
  }
}
