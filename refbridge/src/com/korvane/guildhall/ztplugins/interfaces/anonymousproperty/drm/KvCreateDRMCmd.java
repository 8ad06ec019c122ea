package com.korvane.guildhall.ztplugins.interfaces.anonymousproperty.drm;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyMap;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;

/**
 * A usage-restriction descriptor on the node the command runs on: the "PropertyList" entries,
 * kept as the node's property "KvDRM:" + the descriptor's "id", whose text is the entries as
 * "key=value" joined by ";" in their order. Answers the node.
 */
public class KvCreateDRMCmd extends Command {
  public static final String PROPERTY_PREFIX = "KvDRM:";

  public KvCreateDRMCmd() {
    parameter("PropertyList", Kind.OBJECT);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) throws CommandFailedException {
    if (node == null || node.getProject() == null) {
      throw new CommandFailedException("A restriction descriptor needs the node of its source");
    }
    if (!(get("PropertyList") instanceof PropertyMap map)) {
      throw new CommandFailedException("The descriptor needs a PropertyList");
    }
    List<String> entries = new ArrayList<>();
    Object id = null;
    for (Map.Entry<PropertyKey, Object> entry : map.entrySet()) {
      entries.add(entry.getKey().getPropertyName() + "=" + entry.getValue());
      if (entry.getKey().getPropertyName().equals("id")) {
        id = entry.getValue();
      }
    }
    if (id == null) {
      throw new CommandFailedException("The descriptor has no id");
    }
    node.properties().put(PROPERTY_PREFIX + id, String.join(";", entries),
        PropertyKey.DEFAULT_FLAGS);
    return node;
  }
}
