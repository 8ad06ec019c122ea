package net.vyr.Tolvex.commands;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;

/** A server command with named string parameters, run on a node (or none). */
public abstract class Command {
  private final Map<String, String> strings = new ConcurrentHashMap<>();

  public void setString(String name, String value) {
    strings.put(name, value);
  }

  protected String getString(String name) {
    return strings.get(name);
  }

  public abstract Object execute(ResponseHandler handler, Node node) throws Exception;
}
