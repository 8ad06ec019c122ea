package net.vyr.Tolvex.collections;

import java.util.List;
import java.util.NoSuchElementException;
import net.vyr.Tolvex.Node;

/** A walk over the nodes a collection held when the walk began; closed, it gives no more. */
public class NodeIterator {
  private final List<Node> nodes;
  private int next;
  private boolean closed;

  NodeIterator(List<Node> nodes) {
    this.nodes = nodes;
  }

  public synchronized boolean hasNext() {
    return !closed && next < nodes.size();
  }

  public synchronized Node next() {
    if (closed) {
      throw new IllegalStateException("the iterator is closed");
    }
    if (next >= nodes.size()) {
      throw new NoSuchElementException("no node after " + nodes.size());
    }
    return nodes.get(next++);
  }

  /** At most count nodes from where the walk stands. */
  public synchronized List<Node> next(int count) {
    if (closed) {
      throw new IllegalStateException("the iterator is closed");
    }
    int end = Math.min(nodes.size(), next + Math.max(count, 0));
    List<Node> batch = List.copyOf(nodes.subList(next, end));
    next = end;
    return batch;
  }

  public synchronized void close() {
    closed = true;
  }

  public synchronized boolean isClosed() {
    return closed;
  }
}
