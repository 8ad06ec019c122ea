package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import net.vyr.Tolvex.connection.PropertyList;

/**
 * The properties of one node, by name, each with the flags it was written with. A read with
 * {@link PropertyKey#INHERIT} falls back to the parent's value, one with
 * {@link PropertyKey#FORWARD_TO_TARGET} on a link reads its target; any other read takes the
 * node's own value. Properties whose names start with "Vyr_" are the server's: a client cannot
 * write or remove them, nor any property of a locked node; such a write fails with a
 * {@link PropertyException} and changes nothing. The simulated server keeps no cache, so the
 * flushes change nothing either.
 */
public class NodeProperties {
  /** The prefix of the server's own properties. */
  public static final String SYSTEM_PREFIX = "Vyr_";

  private record Entry(Object value, int flags) {}

  private final Node node;
  private final Map<String, Entry> entries = new LinkedHashMap<>();

  NodeProperties(Node node) {
    this.node = node;
  }

  public Object get(String name) {
    return get(new PropertyKey(name));
  }

  public Object get(String name, Object defaultValue) {
    return get(new PropertyKey(name), defaultValue);
  }

  public Object get(PropertyKey key) {
    return read(node, key.getName(), key.getFlags());
  }

  public Object get(PropertyKey key, Object defaultValue) {
    Object value = get(key);
    return value == null ? defaultValue : value;
  }

  public void set(PropertyKey key, Object value) throws PropertyException {
    if (value == null) {
      throw new PropertyException("the property " + key + " needs a value");
    }
    checkWritable(key);
    synchronized (this) {
      entries.put(key.getName(), new Entry(value, key.getFlags()));
    }
  }

  public void remove(PropertyKey key) throws PropertyException {
    checkWritable(key);
    synchronized (this) {
      entries.remove(key.getName());
    }
  }

  public void flush(PropertyKey key) {}

  public void flushAll() {}

  public void flushAll(Collection<?> keys) {}

  /** The properties of the keys that have a value, each under its key. */
  public PropertyMap getAll(Collection<?> keys) {
    PropertyList all = new PropertyList();
    for (Object k : keys) {
      PropertyKey key = (PropertyKey) k;
      Object value = get(key);
      if (value != null) {
        all.put(key, value);
      }
    }
    return all;
  }

  /** The node's own custom properties, each under the key it was written with. */
  public synchronized PropertyMap getAllCustom() {
    PropertyList all = new PropertyList();
    for (Map.Entry<String, Entry> e : entries.entrySet()) {
      if ((e.getValue().flags & PropertyKey.CUSTOM) != 0) {
        all.put(new PropertyKey(e.getKey(), e.getValue().flags), e.getValue().value);
      }
    }
    return all;
  }

  /** Writes as the server does, without the client's checks. */
  public synchronized void put(String name, Object value, int flags) {
    entries.put(name, new Entry(value, flags));
  }

  /** The node's own value of the name; null when it has none. */
  public synchronized Object own(String name) {
    Entry e = entries.get(name);
    return e == null ? null : e.value;
  }

  public synchronized List<String> names() {
    return new ArrayList<>(entries.keySet());
  }

  private static Object read(Node from, String name, int flags) {
    Node at = from;
    if ((flags & PropertyKey.FORWARD_TO_TARGET) != 0 && at instanceof LinkNode link
        && link.getTarget() != null) {
      at = link.getTarget();
    }
    Object value = at.properties().own(name);
    if (value == null && (flags & PropertyKey.INHERIT) != 0 && (flags & PropertyKey.DIRECT) == 0
        && at.getParent() != null) {
      return read(at.getParent(), name, flags);
    }
    return value;
  }

  private void checkWritable(PropertyKey key) throws PropertyException {
    if (key.getName().startsWith(SYSTEM_PREFIX)) {
      throw new PropertyException("the property " + key + " is the server's");
    }
    if (node instanceof DbNode db && db.isLocked()) {
      throw new PropertyException("the node " + node.getName() + " is locked");
    }
  }
}
