package zembrix.refbridge.script;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.TpValue;

/**
 * A scripted answer: which command it applies to ("*", an op code, or "opcode/methodname"),
 * on which client connections (all, one, or all but one), how many matching commands pass first,
 * and its steps. Commands of other connections neither match it nor count toward its skip.
 */
public final class Script {
  public final int id;
  private final String opcode;
  private final String method;
  private int skip;
  /** The connection it sees (0: every one); with {@code except}, every one but that. */
  private final int connection;
  private final boolean except;
  public final List<Step> steps;

  public Script(int id, String match, int skip, List<Step> steps) {
    this(id, match, skip, "", steps);
  }

  /**
   * {@code connection}: "" for every connection, "N" for client connection N alone, "!N" for
   * every one but N (numbers as the received log gives them).
   */
  public Script(int id, String match, int skip, String connection, List<Step> steps) {
    if (steps.isEmpty()) {
      throw new IllegalArgumentException("a script needs at least one step");
    }
    if (steps.get(steps.size() - 1).kind().equals(Step.CUT) && steps.size() > 1) {
      throw new IllegalArgumentException("step \"cut\" stands alone");
    }
    for (int i = 0; i + 1 < steps.size(); i++) {
      if (steps.get(i).isTerminal()) {
        throw new IllegalArgumentException(
            "step \"" + steps.get(i).kind() + "\" must be the last one");
      }
    }
    int slash = match.indexOf('/');
    this.id = id;
    this.opcode = slash < 0 ? match : match.substring(0, slash);
    this.method = slash < 0 ? null : match.substring(slash + 1);
    this.skip = skip;
    this.except = connection.startsWith("!");
    this.connection = connection.isEmpty() ? 0
        : Integer.parseInt(except ? connection.substring(1) : connection);
    if (!connection.isEmpty() && this.connection <= 0) {
      throw new IllegalArgumentException("connection numbers start at 1: " + connection);
    }
    this.steps = List.copyOf(steps);
  }

  /** A cut breaks a block off while it is read, before the command is handled. */
  boolean isCut() {
    return steps.get(0).kind().equals(Step.CUT);
  }

  boolean matches(int from, Command command) {
    if (connection != 0 && (from == connection) == except) {
      return false;
    }
    if (!opcode.equals("*") && !opcode.equals(command.name)) {
      return false;
    }
    if (method == null) {
      return true;
    }
    TpValue name = command.get("methodname");
    return name != null && name.type() == TpValue.STRING && method.equals(name.asString());
  }

  /** Counts one matching command; true once the skipped ones have passed. */
  boolean consume() {
    if (skip > 0) {
      skip--;
      return false;
    }
    return true;
  }
}
