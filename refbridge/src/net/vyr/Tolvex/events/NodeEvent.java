package net.vyr.Tolvex.events;

import java.util.Arrays;
import net.vyr.Tolvex.Node;

/** A change of nodes: keys flags, affected (node names joined by ","). */
public class NodeEvent {
  private final EventSpec spec;

  public NodeEvent(String spec) {
    this.spec = new EventSpec(spec);
  }

  public int getFlags() {
    return spec.integer("flags");
  }

  public boolean isAffectedNode(Node node) {
    return node != null && Arrays.asList(spec.list("affected")).contains(node.getName());
  }
}
