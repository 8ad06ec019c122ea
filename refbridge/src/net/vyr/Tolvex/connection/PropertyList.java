package net.vyr.Tolvex.connection;

import java.util.LinkedHashMap;
import net.vyr.Tolvex.PropertyException;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyMap;
import net.vyr.Tolvex.PropertyNotSetException;
import net.vyr.Tolvex.PropertyTypeException;

/** The properties of a connection's request, in the order they were put. */
public class PropertyList extends LinkedHashMap<PropertyKey, Object> implements PropertyMap {
  private static final long serialVersionUID = 1L;

  public PropertyList() {}

  /** Room for that many entries; a negative number is refused. */
  public PropertyList(int initialCapacity) {
    super(initialCapacity);
  }

  @Override
  public boolean getBoolean(PropertyKey key) throws PropertyException {
    return typed(key, Boolean.class);
  }

  @Override
  public boolean getBoolean(PropertyKey key, boolean defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, Boolean.class) : defaultValue;
  }

  @Override
  public long getLong(PropertyKey key) throws PropertyException {
    return typed(key, Long.class);
  }

  @Override
  public long getLong(PropertyKey key, long defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, Long.class) : defaultValue;
  }

  @Override
  public String getString(PropertyKey key) throws PropertyException {
    return typed(key, String.class);
  }

  @Override
  public String getString(PropertyKey key, String defaultValue) throws PropertyException {
    return containsKey(key) ? typed(key, String.class) : defaultValue;
  }

  @Override
  public Object getObject(PropertyKey key) throws PropertyException {
    if (!containsKey(key)) {
      throw new PropertyNotSetException("the property " + key + " is not set");
    }
    return get(key);
  }

  @Override
  public Object getObject(PropertyKey key, Object defaultValue) {
    return containsKey(key) ? get(key) : defaultValue;
  }

  @Override
  public void put(PropertyKey key, boolean value) {
    super.put(key, value);
  }

  @Override
  public void put(PropertyKey key, long value) {
    super.put(key, value);
  }

  @Override
  public void put(PropertyKey key, String value) {
    super.put(key, value);
  }

  private <T> T typed(PropertyKey key, Class<T> type) throws PropertyException {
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
