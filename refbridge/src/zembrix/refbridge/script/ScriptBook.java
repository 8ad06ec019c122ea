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
      if (script.matches(command) && script.consume()) {
        it.remove();
        return script;
      }
    }
    return null;
  }

  public synchronized void clear() {
    scripts.clear();
  }
}
