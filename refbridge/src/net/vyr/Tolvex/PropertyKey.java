package net.vyr.Tolvex;

import java.util.Objects;

/**
 * The key of a property: a name and flags, equal to another key of the same name and flags.
 * A derived key names one part of the property: its name carries the part's number.
 */
public class PropertyKey {
  public static final int DEFAULT_FLAGS = 17;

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
