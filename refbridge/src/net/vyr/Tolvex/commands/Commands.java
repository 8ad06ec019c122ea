package net.vyr.Tolvex.commands;

/**
 * The server's commands by name. A short name X is the class net.vyr.Tolvex.commands.XCommand,
 * else net.vyr.console.qrk.commands.X; a dotted name is that class. Only subclasses of
 * {@link Command} with a public constructor without arguments are commands; for any other name
 * the server has no command. A new command is a new class of that shape: nothing to register.
 */
public final class Commands {
  private static final String[][] SHORT_NAME_FORMS = {
      {"net.vyr.Tolvex.commands.", "Command"}, {"net.vyr.console.qrk.commands.", ""}};

  private Commands() {}

  /** A new command of the name; null when the server knows none. */
  public static Command create(String name) {
    if (name == null || name.isEmpty()) {
      return null;
    }
    if (name.indexOf('.') >= 0) {
      return instantiate(name);
    }
    for (String[] form : SHORT_NAME_FORMS) {
      Command command = instantiate(form[0] + name + form[1]);
      if (command != null) {
        return command;
      }
    }
    return null;
  }

  private static Command instantiate(String className) {
    try {
      // Not initialised before it is known to be a command.
      Class<?> cls = Class.forName(className, false, Commands.class.getClassLoader());
      if (!Command.class.isAssignableFrom(cls)) {
        return null;
      }
      return (Command) cls.getConstructor().newInstance();
    } catch (ReflectiveOperationException | LinkageError e) {
      return null;
    }
  }
}
