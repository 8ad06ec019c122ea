package net.vyr.Tolvex.events;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import net.vyr.Tolvex.Node;

/**
 * A change of nodes: keys flags, affected (node names joined by ","); made in Java, also the
 * object it comes from and the nodes it concerns.
 */
public class NodeEvent {
  private final EventFields fields;
  private final Object source;
  private final List<Node> nodes;

  public NodeEvent(String text) {
    this(text, null, List.of());
  }

  public NodeEvent(String text, Object source, List<Node> nodes) {
    this.fields = new EventFields(text);
    this.source = source;
    this.nodes = List.copyOf(nodes);
  }

  public Object getSource() {
    return source;
  }

  public List<Node> getNodeList() {
    return new ArrayList<>(nodes);
  }

  public int getFlags() {
    return fields.integer("flags");
  }

  public boolean isAffectedNode(Node node) {
    return node != null && Arrays.asList(fields.list("affected")).contains(node.getName());
  }
}
