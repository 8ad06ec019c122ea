package net.vyr.Tolvex;

import java.util.Map;

/**
 * Properties by key: booleans, longs, strings or any object. A typed read of a key that holds
 * nothing fails with {@link PropertyNotSetException} unless a default is given; a read of the
 * wrong type fails with {@link PropertyTypeException}.
 */
public interface PropertyMap extends Map<PropertyKey, Object> {
  boolean getBoolean(PropertyKey key) throws PropertyException;

  boolean getBoolean(PropertyKey key, boolean defaultValue) throws PropertyException;

  long getLong(PropertyKey key) throws PropertyException;

  long getLong(PropertyKey key, long defaultValue) throws PropertyException;

  String getString(PropertyKey key) throws PropertyException;

  String getString(PropertyKey key, String defaultValue) throws PropertyException;

  Object getObject(PropertyKey key) throws PropertyException;

  Object getObject(PropertyKey key, Object defaultValue);

  void put(PropertyKey key, boolean value);

  void put(PropertyKey key, long value);

  void put(PropertyKey key, String value);
}
