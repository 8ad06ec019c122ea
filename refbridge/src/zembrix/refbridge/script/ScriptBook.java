package zembrix.refbridge.script;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import zembrix.refbridge.codec.Command;

/** The scripts waiting for their commands, used in the order given, each once. */
public final class ScriptBook {
  private final List<Script> scripts = new ArrayList<>();
  private int nextId = 1;

  public synchronized int add(String match, int skip, List<Step> steps) {
    Script script = new Script(nextId, match, skip, steps);
    scripts.add(script);
    return nextId++;
  }

  /** The script for this command, taken out of the book; null when none applies. */
  public synchronized Script take(Command command) {
    for (Iterator<Script> it = scripts.iterator(); it.hasNext();) {
      Script script = it.next();
      if (!script.isCut() && script.matches(command) && script.consume()) {
        it.remove();
        return script;
      }
    }
    return null;
  }

  /** The bytes of the command's block to read before the connection breaks off; -1: all. */
  public synchronized int takeCut(Command command) {
    for (Iterator<Script> it = scripts.iterator(); it.hasNext();) {
      Script script = it.next();
      if (script.isCut() && script.matches(command) && script.consume()) {
        it.remove();
        return Integer.parseInt(script.steps.get(0).args().get(0));
      }
    }
    return -1;
  }

  public synchronized void clear() {
    scripts.clear();
  }

  /** Takes out the scripts not used yet; how many there were. */
  public synchronized int disarm() {
    int unused = scripts.size();
    scripts.clear();
    return unused;
  }
}
