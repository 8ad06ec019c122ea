package net.vyr.Tolvex.ref;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** A dependency's type: any int, one object per value. */
public final class DependencyType {
  private static final Map<Integer, DependencyType> TYPES = new ConcurrentHashMap<>();
  private final int value;

  private DependencyType(int value) {
    this.value = value;
  }

  public static DependencyType valueOf(int value) {
    return TYPES.computeIfAbsent(value, DependencyType::new);
  }

  public int toInt() {
    return value;
  }

  @Override
  public String toString() {
    return Integer.toString(value);
  }
}
