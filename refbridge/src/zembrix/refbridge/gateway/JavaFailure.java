package zembrix.refbridge.gateway;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/** A Java exception as the parameters of an exception answer. */
public final class JavaFailure {
  private JavaFailure() {}

  static final String COMMAND_FAILED = "net.vyr.Tolvex.CommandFailedException";
  private static final int MAX_STACK_TRACE = 4000;

  /**
   * "message", "localmsg", "stacktrace", "realname" (the exception's class) and "classname"
   * (the command-failed class for its subclasses, else the exception's class); "value" for an
   * exception that carries a server error code.
   */
  public static List<Param> params(Throwable t) {
    List<Param> params = new ArrayList<>();
    String realName = t.getClass().getName();
    params.add(new Param("message", TpValue.string(orEmpty(t.getMessage()))));
    params.add(new Param("localmsg", TpValue.string(orEmpty(t.getLocalizedMessage()))));
    params.add(new Param("stacktrace", TpValue.string(stackTrace(t))));
    params.add(new Param("realname", TpValue.string(realName)));
    params.add(new Param("classname", TpValue.string(isCommandFailure(t) ? COMMAND_FAILED : realName)));
    Integer value = serverCode(t);
    if (value != null) {
      params.add(new Param("value", TpValue.int32(value)));
    }
    return params;
  }

  private static String orEmpty(String s) {
    return s == null ? "" : s;
  }

  private static boolean isCommandFailure(Throwable t) {
    for (Class<?> c = t.getClass(); c != null; c = c.getSuperclass()) {
      if (c.getName().equals(COMMAND_FAILED)) {
        return true;
      }
    }
    return false;
  }

  private static Integer serverCode(Throwable t) {
    try {
      Method getValue = t.getClass().getMethod("getValue");
      if (getValue.getReturnType() == int.class) {
        return (Integer) getValue.invoke(t);
      }
    } catch (ReflectiveOperationException e) {
      // no server error code
    }
    return null;
  }

  private static String stackTrace(Throwable t) {
    StringWriter text = new StringWriter();
    t.printStackTrace(new PrintWriter(text));
    String s = text.toString();
    return s.length() > MAX_STACK_TRACE ? s.substring(0, MAX_STACK_TRACE) : s;
  }
}
