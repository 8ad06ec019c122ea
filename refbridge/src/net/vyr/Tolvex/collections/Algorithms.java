package net.vyr.Tolvex.collections;

import java.util.ArrayList;
import java.util.Collection;
import java.util.List;

/** Helpers over the server's collections. */
public final class Algorithms {
  private Algorithms() {}

  /** What the generator still has to hand out, in its order. */
  public static Collection<Object> toCollection(NodeGenerator generator) {
    List<Object> elements = new ArrayList<>();
    while (generator.hasMoreElements()) {
      elements.add(generator.nextElement());
    }
    return elements;
  }
}
