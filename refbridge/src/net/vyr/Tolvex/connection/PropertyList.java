package net.vyr.Tolvex.connection;

import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;
import net.vyr.Tolvex.PropertyException;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyMap;
import net.vyr.Tolvex.PropertyNotSetException;
import net.vyr.Tolvex.PropertyTypeException;

/**
 * The properties of a connection's request, in the order they were put. Clients on several
 * connections reach one list, so every operation holds the list's lock and the key set is a copy.
 */
public class PropertyList extends LinkedHashMap<PropertyKey, Object> implements PropertyMap {
  private static final long serialVersionUID = 1L;

  public PropertyList() {}

  /** Room for that many entries; a negative number is refused. */
  public PropertyList(int initialCapacity) {
    super(initialCapacity);
  }

  @Override
  public synchronized boolean getBoolean(PropertyKey key) throws PropertyException {
    return typed(key, Boolean.class);
  }

  @Override
  public synchronized boolean getBoolean(PropertyKey key, boolean defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, Boolean.class) : defaultValue;
  }

  @Override
  public synchronized long getLong(PropertyKey key) throws PropertyException {
    return typed(key, Long.class);
  }

  @Override
  public synchronized long getLong(PropertyKey key, long defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, Long.class) : defaultValue;
  }

  @Override
  public synchronized String getString(PropertyKey key) throws PropertyException {
    return typed(key, String.class);
  }

  @Override
  public synchronized String getString(PropertyKey key, String defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, String.class) : defaultValue;
  }

  @Override
  public synchronized Object getObject(PropertyKey key) throws PropertyException {
    if (!containsKey(key)) {
      throw new PropertyNotSetException("the property " + key + " is not set");
    }
    return get(key);
  }

  @Override
  public synchronized Object getObject(PropertyKey key, Object defaultValue) {
    return containsKey(key) ? get(key) : defaultValue;
  }

  @Override
  public synchronized void put(PropertyKey key, boolean value) {
    super.put(key, value);
  }

  @Override
  public synchronized void put(PropertyKey key, long value) {
    super.put(key, value);
  }

  @Override
  public synchronized void put(PropertyKey key, String value) {
    super.put(key, value);
  }

  @Override
  public synchronized Object get(Object key) {
    return super.get(key);
  }

  @Override
  public synchronized boolean containsKey(Object key) {
    return super.containsKey(key);
  }

  @Override
  public synchronized Object put(PropertyKey key, Object value) {
    return super.put(key, value);
  }

  @Override
  public synchronized void putAll(Map<? extends PropertyKey, ?> entries) {
    super.putAll(entries);
  }

  @Override
  public synchronized Object remove(Object key) {
    return super.remove(key);
  }

  @Override
  public synchronized void clear() {
    super.clear();
  }

  @Override
  public synchronized int size() {
    return super.size();
  }

  @Override
  public synchronized boolean isEmpty() {
    return super.isEmpty();
  }

  @Override
  public synchronized Set<PropertyKey> keySet() {
    return new LinkedHashSet<>(super.keySet());
  }

  private synchronized <T> T typed(PropertyKey key, Class<T> type) throws PropertyException {
    if (!containsKey(key)) {
      throw new PropertyNotSetException("the property " + key + " is not set");
    }
    Object value = get(key);
    if (!type.isInstance(value)) {
      throw new PropertyTypeException("the property " + key + " is no " + type.getSimpleName());
    }
    return type.cast(value);
  }
}
