package net.vyr.Tolvex.events;

import java.util.Arrays;
import net.vyr.Tolvex.Node;

/** A change of nodes: keys flags, affected (node names joined by ","). */
public class NodeEvent {
  private final EventFields fields;

  public NodeEvent(String text) {
    this.fields = new EventFields(text);
  }

  public int getFlags() {
    return fields.integer("flags");
  }

  public boolean isAffectedNode(Node node) {
    return node != null && Arrays.asList(fields.list("affected")).contains(node.getName());
  }
}
