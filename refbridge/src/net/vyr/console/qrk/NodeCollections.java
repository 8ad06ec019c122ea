package net.vyr.console.qrk;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.MonikerNotFoundException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.collections.NodeCollection;
import net.vyr.Tolvex.collections.NodeIterator;
import net.vyr.Tolvex.ref.ObjectMoniker;
import net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairList;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.gateway.ObjectTable;

/** The helper calls of node collections, their walks and monikers (through {@link QRKHelper}). */
final class NodeCollections {
  private NodeCollections() {}

  static NodeCollection fromObjects(QRKHPPObjectInfoArray infos) throws Exception {
    List<Node> nodes = new ArrayList<>();
    for (ObjectRef ref : infos.getInfos()) {
      Object object = ObjectTable.instance().get(ref.objectId());
      if (!(object instanceof Node node)) {
        throw new IllegalArgumentException("not a node: " + object);
      }
      nodes.add(node);
    }
    return new NodeCollection(nodes);
  }

  /** Every text must name a node. */
  static NodeCollection fromMonikers(QRKHPPVariantArrayObject texts)
      throws MonikerNotFoundException {
    List<Node> nodes = new ArrayList<>();
    for (Object text : texts.getValues()) {
      nodes.add(new ObjectMoniker(String.valueOf(text)).resolve());
    }
    return new NodeCollection(nodes);
  }

  /** The object ids of the next nodes, each handed out once more. */
  static long[] next(int sessionId, long projectId, NodeIterator iterator, int count) {
    List<Node> batch = iterator.next(count);
    long[] ids = new long[batch.size()];
    for (int i = 0; i < ids.length; i++) {
      ids[i] = ObjectTable.instance().handOut(batch.get(i), projectId, sessionId).objectId;
    }
    return ids;
  }

  /** Per node a pair: the node, and its values of the keys in their order (null when unset). */
  static NodePropertiesResult properties(List<Node> nodes, List<?> keys) {
    List<QRKHPPVariantPairObject> pairs = new ArrayList<>();
    for (Node node : nodes) {
      List<Object> values = new ArrayList<>();
      for (Object key : keys) {
        values.add(key instanceof PropertyKey k ? node.properties().get(k, null) : null);
      }
      pairs.add(new QRKHPPVariantPairObject(node, new QRKHPPVariantArrayObject(values)));
    }
    return new NodePropertiesResult(new QRKHPPVariantPairList(pairs));
  }
}
