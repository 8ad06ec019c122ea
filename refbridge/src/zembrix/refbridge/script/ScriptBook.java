package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import zembrix.refbridge.codec.Command;

/**
 * The scripts waiting for their commands, used in the order given, each once. Every command
 * asks the book; while no script of its kind is armed it answers from a volatile count without
 * taking the book's lock.
 */
public final class ScriptBook {
  private final List<Script> scripts = new ArrayList<>();
  private int nextId = 1;
  /** Armed scripts that answer a command, and cuts; written under the lock only. */
  private volatile int answers;
  private volatile int cuts;

  public synchronized int add(String match, int skip, List<Step> steps) {
    return add(match, skip, "", steps);
  }

  /** A script that sees only the commands of the connections {@code connection} names. */
  public synchronized int add(String match, int skip, String connection, List<Step> steps) {
    Script script = new Script(nextId, match, skip, connection, steps);
    scripts.add(script);
    recount();
    return nextId++;
  }

  /** The script for this command, taken out of the book; null when none applies. */
  public Script take(Command command) {
    return take(0, command);
  }

  /** The same for a command that client connection {@code connection} received. */
  public Script take(int connection, Command command) {
    if (answers == 0) {
      return null;
    }
    synchronized (this) {
      for (Iterator<Script> it = scripts.iterator(); it.hasNext();) {
        Script script = it.next();
        if (!script.isCut() && script.matches(connection, command) && script.consume()) {
          it.remove();
          recount();
          return script;
        }
      }
      return null;
    }
  }

  /** The bytes of the command's block to read before the connection breaks off; -1: all. */
  public int takeCut(Command command) {
    return takeCut(0, command);
  }

  /** The same for a command that client connection {@code connection} reads. */
  public int takeCut(int connection, Command command) {
    if (cuts == 0) {
      return -1;
    }
    return takeCutArmed(connection, command);
  }

  private synchronized int takeCutArmed(int connection, Command command) {
    for (Iterator<Script> it = scripts.iterator(); it.hasNext();) {
      Script script = it.next();
      if (script.isCut() && script.matches(connection, command) && script.consume()) {
        it.remove();
        recount();
        return Integer.parseInt(script.steps.get(0).args().get(0));
      }
    }
    return -1;
  }

  public synchronized void clear() {
    scripts.clear();
    recount();
  }

  /** Takes out the scripts not used yet; how many there were. */
  public synchronized int disarm() {
    int unused = scripts.size();
    scripts.clear();
    recount();
    return unused;
  }

  private void recount() {
    int cut = 0;
    for (Script script : scripts) {
      if (script.isCut()) {
        cut++;
      }
    }
    cuts = cut;
    answers = scripts.size() - cut;
  }
}
