package zembrix.refbridge.codec;

import java.util.List;

/**
 * One variant body: the Java class name it travels under and its payload. The payload is null,
 * a boxed primitive, a String, an {@link ObjectRef}, a {@code List<HppVariant>} (arrays), an
 * {@code HppVariant[2]} (pairs), {@link #DELIMITER} or an {@link ExceptionText}.
 */
public record HppVariant(String className, Object value) {
  public static final Object DELIMITER = new Object() {
    @Override
    public String toString() {
      return "<delimiter>";
    }
  };

  /** The four texts of a "java.lang.Exception" body. */
  public record ExceptionText(String message, String localizedMessage, String stackTrace,
      String realName) {}

  @Override
  public String toString() {
    Object shown = value;
    if (value instanceof List<?> list) {
      shown = list.size() + " items";
    } else if (value instanceof HppVariant[] pair) {
      shown = "(" + pair[0] + " " + pair[1] + ")";
    }
    return className + "=" + shown;
  }
}
