package net.vyr.Tolvex.commands;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;

/**
 * A server command: named, typed parameters and policies, run on a node (or none) with a
 * response handler that hears its progress. A command declares each parameter it takes with its
 * {@link Kind}; a value of another kind, or a name it does not declare, is refused with an
 * {@link IllegalArgumentException} rather than dropped. A multi-valued parameter collects every
 * value given to it, in order, and takes the elements of a list (or array) given to it. Subclasses declare their parameters in their constructor and
 * implement {@link #execute}.
 */
public abstract class Command {
  /** What a parameter holds. */
  public enum Kind {
    /** Present or not; set without a value. */
    FLAG(Void.class),
    BOOLEAN(Boolean.class),
    STRING(String.class),
    INT(Integer.class),
    LONG(Long.class),
    TIME(net.vyr.common.Instant.class),
    /** A file of the client's machine. */
    FILE(net.vyr.platform.PlatformFile.class),
    /** Any server object (a node, a key, credentials ...). */
    OBJECT(Object.class),
    /** A list of strings. */
    STRINGS(String.class),
    /** A list of values of any kind. */
    LIST(Object.class);

    final Class<?> type;

    Kind(Class<?> type) {
      this.type = type;
    }
  }

  private record Declared(Kind kind, boolean multiValued) {}

  private final Map<String, Declared> declared = new LinkedHashMap<>();
  private final Map<String, List<Object>> values = new LinkedHashMap<>();
  private final Map<String, String> policies = new LinkedHashMap<>();

  /** Declares a parameter that holds one value; a later value replaces it. */
  protected final void parameter(String name, Kind kind) {
    declared.put(name, new Declared(kind, false));
  }

  /** Declares a parameter that collects every value given to it. */
  protected final void multiParameter(String name, Kind kind) {
    declared.put(name, new Declared(kind, true));
  }

  /** The kind of a declared parameter; null for a name the command does not take. */
  public final Kind kindOf(String name) {
    Declared d = declared.get(name);
    return d == null ? null : d.kind;
  }

  /**
   * Sets a value: it replaces what a parameter held, but is added to the values of a
   * multi-valued one. A list (or array) gives the elements of a list kind. Refuses an
   * undeclared name and a value of another kind.
   */
  public final synchronized void set(String name, Object value) {
    Declared d = require(name);
    List<Object> given = checked(name, d, value);
    List<Object> held = values.computeIfAbsent(name, n -> new ArrayList<>());
    if (!d.multiValued) {
      held.clear();
    }
    held.addAll(given);
  }

  /** Adds to what the parameter holds; a parameter of one single value is refused. */
  public final synchronized void add(String name, Object value) {
    Declared d = require(name);
    if (!d.multiValued && d.kind != Kind.STRINGS && d.kind != Kind.LIST) {
      throw new IllegalArgumentException("the parameter " + name + " holds one value");
    }
    List<Object> given = checked(name, d, value);
    values.computeIfAbsent(name, n -> new ArrayList<>()).addAll(given);
  }

  public final synchronized void setPolicy(String name, String value) {
    policies.put(name, value);
  }

  public final synchronized boolean has(String name) {
    return values.containsKey(name);
  }

  /** The parameter's first value; null when it has none. */
  public final synchronized Object get(String name) {
    List<Object> held = values.get(name);
    return held == null || held.isEmpty() ? null : held.get(0);
  }

  /** Every value of the parameter, in the order given; empty when it has none. */
  public final synchronized List<Object> getAll(String name) {
    return List.copyOf(values.getOrDefault(name, Collections.emptyList()));
  }

  public final String getString(String name) {
    Object value = get(name);
    return value == null ? null : value.toString();
  }

  public final synchronized String getPolicy(String name) {
    return policies.get(name);
  }

  /**
   * "name=value,value;..." of every parameter set, then "policy:name=value;...": texts, numbers,
   * booleans and times ("millis+nanos") as they are, other objects as "Class:text".
   */
  public final synchronized String describe() {
    StringBuilder text = new StringBuilder();
    for (Map.Entry<String, List<Object>> e : values.entrySet()) {
      List<String> shown = new ArrayList<>();
      for (Object v : e.getValue()) {
        shown.add(shown(v));
      }
      text.append(e.getKey()).append('=').append(String.join(",", shown)).append(';');
    }
    for (Map.Entry<String, String> e : policies.entrySet()) {
      text.append("policy:").append(e.getKey()).append('=').append(e.getValue()).append(';');
    }
    return text.toString();
  }

  /** Kept for the bridge's version check, which sets its one parameter as a string. */
  public final void setString(String name, String value) {
    set(name, value);
  }

  public abstract Object execute(ResponseHandler handler, Node node) throws Exception;

  private static String shown(Object v) {
    if (v instanceof String || v instanceof Number || v instanceof Boolean
        || v instanceof net.vyr.common.Instant) {
      return v.toString();
    }
    return v.getClass().getSimpleName() + ":" + v;
  }

  private Declared require(String name) {
    Declared d = declared.get(name);
    if (d == null) {
      throw new IllegalArgumentException(
          getClass().getSimpleName() + " takes no parameter " + name);
    }
    return d;
  }

  private static List<Object> checked(String name, Declared d, Object value) {
    Kind kind = d.kind;
    boolean several = value instanceof List<?> || value instanceof Object[];
    List<Object> given = new ArrayList<>();
    if (kind == Kind.FLAG) {
      if (value != null) {
        throw new IllegalArgumentException("the parameter " + name + " takes no value");
      }
    } else if (kind == Kind.STRINGS || kind == Kind.LIST || (d.multiValued && several)) {
      for (Object element : elements(value)) {
        check(name, kind, element);
        given.add(element);
      }
    } else {
      check(name, kind, value);
      given.add(value);
    }
    return given;
  }

  private static List<?> elements(Object value) {
    if (value == null) {
      return List.of();
    }
    if (value instanceof List<?> list) {
      return list;
    }
    if (value instanceof Object[] array) {
      List<Object> all = new ArrayList<>();
      for (Object element : array) {
        all.addAll(elements(element));
      }
      return all;
    }
    return List.of(value);
  }

  private static void check(String name, Kind kind, Object value) {
    if (value == null || !kind.type.isInstance(value)) {
      throw new IllegalArgumentException("the parameter " + name + " takes a "
          + kind.name().toLowerCase() + ", not "
          + (value == null ? "null" : value.getClass().getName()));
    }
  }
}
