package net.vyr.Tolvex.collections;

/** Hands out the elements of a result one by one, as a search finds them. */
public interface NodeGenerator {
  boolean hasMoreElements();

  Object nextElement();
}
