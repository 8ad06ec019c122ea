package net.vyr.common;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The bridge's configuration values by name, one table per bridge process. */
public final class Configuration {
  private static final Configuration INSTANCE = new Configuration();

  private final Map<String, Object> values = new ConcurrentHashMap<>();

  private Configuration() {}

  public static Configuration getInstance() {
    return INSTANCE;
  }

  public long getLong(String name, long defaultValue) {
    Object value = values.get(name);
    return value instanceof Number ? ((Number) value).longValue() : defaultValue;
  }

  public void put(String name, Object value) {
    values.put(name, value);
  }

  public void remove(String name) {
    values.remove(name);
  }
}
