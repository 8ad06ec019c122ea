package net.vyr.Tolvex.collections;

import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import net.vyr.Tolvex.Node;

/**
 * Nodes of the simulated server in an order. An iterator walks the nodes the collection held when
 * the iterator was made: a collection that changes while it is walked (a node's dependencies, for
 * one) changes no walk already begun.
 */
public class NodeCollection {
  private final List<Node> nodes;

  public NodeCollection() {
    this(List.of());
  }

  public NodeCollection(List<? extends Node> nodes) {
    this.nodes = List.copyOf(nodes);
  }

  /** The nodes as they are now. */
  public List<Node> nodes() {
    return nodes;
  }

  public NodeIterator getIterator() {
    return new NodeIterator(new ArrayList<>(nodes()));
  }

  /** The same nodes, their properties of the keys fetched (the simulated server has them all). */
  public NodeCollection resolve(Collection<?> keys) {
    return new NodeCollection(nodes());
  }

  public int size() {
    return nodes().size();
  }
}
