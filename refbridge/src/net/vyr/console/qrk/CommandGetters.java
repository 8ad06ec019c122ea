package net.vyr.console.qrk;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyMap;
import net.vyr.Tolvex.UserAuthentification;
import net.vyr.Tolvex.commands.Command;
import net.vyr.common.Instant;
import net.vyr.platform.PlatformFile;

/**
 * A command's parameters as the client reads them back, one getter per kind it asks for (the
 * helper's "...ViaGetter" calls). A name the command does not take, or a value of another kind,
 * is refused with an {@link IllegalArgumentException}. A parameter never set reads as false for
 * a flag, as the empty text for the texts and as null for objects and arrays; the numbers and
 * times have no such value and fail with an {@link IllegalStateException}.
 */
final class CommandGetters {
  private CommandGetters() {}

  static boolean getBoolean(Object command, String name) {
    Command c = declared(command, name);
    if (c.kindOf(name) == Command.Kind.FLAG) {
      return c.has(name);
    }
    return required(c, name, Boolean.class);
  }

  static int getInt(Object command, String name) {
    return required(declared(command, name), name, Integer.class);
  }

  static long getLong(Object command, String name) {
    return required(declared(command, name), name, Number.class).longValue();
  }

  static String getString(Object command, String name) {
    String value = optional(declared(command, name), name, String.class);
    return value == null ? "" : value;
  }

  /** The policy of that name when the command has one, else the text of the parameter's value. */
  static String getObjectString(Object command, String name) {
    Command c = command(command);
    String policy = c.getPolicy(name);
    if (policy != null) {
      return policy;
    }
    Object value = optional(declared(command, name), name, Object.class);
    return value == null ? "" : value.toString();
  }

  static String getLocalPath(Object command, String name) {
    PlatformFile file = optional(declared(command, name), name, PlatformFile.class);
    return file == null ? "" : file.getPath();
  }

  /** Every value of the parameter as a Java array; null when it was never set. */
  static Object[] getStringArray(Object command, String name) {
    Command c = declared(command, name);
    return c.has(name) ? c.getAll(name).toArray() : null;
  }

  static long getTime(Object command, String name) {
    return required(declared(command, name), name, Instant.class).getMillis();
  }

  static Object getObject(Object command, String name) {
    return optional(declared(command, name), name, Object.class);
  }

  static Node getNode(Object command, String name) {
    return optional(declared(command, name), name, Node.class);
  }

  static Object getNodeCollection(Object command, String name) {
    return optional(declared(command, name), name, Object.class);
  }

  static PropertyKey getPropertyKey(Object command, String name) {
    return optional(declared(command, name), name, PropertyKey.class);
  }

  static PropertyMap getPropertyMap(Object command, String name) {
    return optional(declared(command, name), name, PropertyMap.class);
  }

  static UserAuthentification getUserAuth(Object command, String name) {
    return optional(declared(command, name), name, UserAuthentification.class);
  }

  /**
   * The values of a list parameter as a java.util.List, of a string-list parameter as a Java
   * array (String[]), of any other as a list of its values; null when it was never set.
   */
  static Object getList(Object command, String name) {
    Command c = declared(command, name);
    if (!c.has(name)) {
      return null;
    }
    List<Object> values = c.getAll(name);
    if (c.kindOf(name) == Command.Kind.STRINGS) {
      return values.stream().map(String::valueOf).toArray(String[]::new);
    }
    return new ArrayList<>(values);
  }

  private static Command command(Object command) {
    if (!(command instanceof Command c)) {
      throw new IllegalArgumentException(
          (command == null ? "null" : command.getClass().getName()) + " is no command");
    }
    return c;
  }

  private static Command declared(Object command, String name) {
    Command c = command(command);
    if (c.kindOf(name) == null) {
      throw new IllegalArgumentException(
          c.getClass().getSimpleName() + " takes no parameter " + name);
    }
    return c;
  }

  private static <T> T optional(Command c, String name, Class<T> type) {
    Object value = c.get(name);
    if (value != null && !type.isInstance(value)) {
      throw new IllegalArgumentException("the parameter " + name + " holds a "
          + value.getClass().getName() + ", not a " + type.getName());
    }
    return type.cast(value);
  }

  private static <T> T required(Command c, String name, Class<T> type) {
    T value = optional(c, name, type);
    if (value == null) {
      throw new IllegalStateException("the parameter " + name + " is not set");
    }
    return value;
  }
}
