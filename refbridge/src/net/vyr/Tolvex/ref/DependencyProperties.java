package net.vyr.Tolvex.ref;

import java.util.Collection;
import java.util.Map;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyMap;
import net.vyr.Tolvex.connection.PropertyList;

/** The properties one node keeps for one of its dependencies. */
public class DependencyProperties {
  private final PropertyList values = new PropertyList();

  /** Null when the node has not set it. */
  public synchronized Object get(PropertyKey key) {
    return values.get(key);
  }

  public synchronized Object get(PropertyKey key, Object defaultValue) {
    return values.containsKey(key) ? values.get(key) : defaultValue;
  }

  /** The set ones among the keys, in the keys' order. */
  public synchronized PropertyMap getAll(Collection<?> keys) {
    PropertyList found = new PropertyList();
    for (Object key : keys) {
      if (values.containsKey(key)) {
        found.put((PropertyKey) key, values.get(key));
      }
    }
    return found;
  }

  public synchronized void set(PropertyKey key, Object value) {
    values.put(key, value);
  }

  public synchronized void setAll(Map<?, ?> map) {
    for (Map.Entry<?, ?> entry : map.entrySet()) {
      values.put((PropertyKey) entry.getKey(), entry.getValue());
    }
  }

  public synchronized void remove(PropertyKey key) {
    values.remove(key);
  }

  public synchronized void removeAll(Collection<?> keys) {
    for (Object key : keys) {
      values.remove(key);
    }
  }
}
