package net.vyr.Tolvex;

import java.util.Objects;

/**
 * The key of a property: a name and flags, equal to another key of the same name and flags.
 * A derived key names one part of the property: its name carries the part's number.
 */
public class PropertyKey {
  /** A read falls back to the parent's value when the node has none of its own. */
  public static final int INHERIT = 1;
  /** A read takes the node's own value only. */
  public static final int DIRECT = 2;
  /** A read of a link reads its target. */
  public static final int FORWARD_TO_TARGET = 4;
  /** A property of the user's, not of the server's. */
  public static final int CUSTOM = 16;
  public static final int DEFAULT_FLAGS = CUSTOM | INHERIT;

  private final String name;
  private final int flags;

  public PropertyKey() {
    this("");
  }

  public PropertyKey(String name) {
    this(name, DEFAULT_FLAGS);
  }

  public PropertyKey(String name, int flags) {
    this.name = Objects.requireNonNull(name, "a property key needs a name");
    this.flags = flags;
  }

  public static PropertyKey get(String name, int flags) {
    return new PropertyKey(name, flags);
  }

  public String getName() {
    return name;
  }

  public String getPropertyName() {
    return name;
  }

  public int getFlags() {
    return flags;
  }

  /** The key of part {@code index} of this property, with the given flags. */
  public PropertyKey deriveKey(int index, int derivedFlags) {
    return new PropertyKey(name + "[" + index + "]", derivedFlags);
  }

  @Override
  public boolean equals(Object other) {
    return other instanceof PropertyKey key && key.name.equals(name) && key.flags == flags;
  }

  @Override
  public int hashCode() {
    return Objects.hash(name, flags);
  }

  @Override
  public String toString() {
    return name;
  }
}
