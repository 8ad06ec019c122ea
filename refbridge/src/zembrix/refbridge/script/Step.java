package zembrix.refbridge.script;

import java.util.List;
import java.util.Set;

/** One step of a scripted answer: its kind and its (unescaped) arguments. */
public record Step(String kind, List<String> args) {
  public static final String HOLD = "hold";
  public static final String NOTIFY = "notify";
  public static final String CALLBACK = "callback";
  public static final String RAW = "raw";
  public static final String FLOOD = "flood";
  public static final String EXCEPTION = "exception";
  public static final String EXCEPTION_BARE = "exception-bare";
  public static final String PACKET = "packet";
  public static final String REPLY = "reply";
  public static final String VALUE = "value";
  public static final String DROP = "drop";
  public static final String DROP_AFTER = "drop-after";
  public static final String RESET = "reset";
  public static final String SILENT = "silent";
  public static final String CUT = "cut";

  /** Steps that give the answer (or none), so that no normal answer follows. */
  private static final Set<String> TERMINAL = Set.of(
      FLOOD, EXCEPTION, EXCEPTION_BARE, PACKET, REPLY, VALUE, DROP, DROP_AFTER, RESET, SILENT, CUT);

  /** Arguments each kind needs at least. */
  private static int minimumArgs(String kind) {
    switch (kind) {
      case HOLD: case RAW: case PACKET: case CUT: return 1;
      case NOTIFY: case CALLBACK: case FLOOD: case REPLY: return 3;
      case EXCEPTION: return 2;
      case VALUE: case EXCEPTION_BARE: case DROP: case DROP_AFTER: case RESET: case SILENT:
        return 0;
      default: return -1;
    }
  }

  public Step {
    int minimum = minimumArgs(kind);
    if (minimum < 0) {
      throw new IllegalArgumentException("unknown step \"" + kind + "\"");
    }
    if (args.size() < minimum) {
      throw new IllegalArgumentException("step \"" + kind + "\" needs " + minimum + " arguments");
    }
    args = List.copyOf(args);
    checkNumbers(kind, args);
  }

  /** Numbers are checked when the script is given, not when a connection runs it. */
  private static void checkNumbers(String kind, List<String> args) {
    switch (kind) {
      case NOTIFY:
      case CALLBACK:
      case FLOOD:
        for (int i = 0; i < 3; i++) {
          Long.parseLong(args.get(i));
        }
        break;
      case REPLY:
        Integer.parseInt(args.get(1));
        break;
      case PACKET:
        Tokens.classId(args.get(0));
        break;
      case RAW:
        Tokens.hex(args.get(0));
        break;
      case CUT:
        if (Integer.parseInt(args.get(0)) < 0) {
          throw new IllegalArgumentException("cut needs a byte count of 0 or more");
        }
        break;
      default:
        break;
    }
  }

  public boolean isTerminal() {
    return TERMINAL.contains(kind);
  }

  public long longArg(int i) {
    return Long.parseLong(args.get(i));
  }
}
