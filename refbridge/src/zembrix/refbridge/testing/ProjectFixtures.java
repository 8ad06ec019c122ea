package zembrix.refbridge.testing;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.FileNode;
import net.vyr.Tolvex.FolderNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.SimulatedServer;
import net.vyr.Tolvex.collections.NodeCollection;
import net.vyr.Tolvex.events.NodeEvent;

/**
 * Projects that tests build on the simulated server through static calls: folders of numbered
 * files, a folder's children as a collection that follows the folder, deletion, node events.
 */
public final class ProjectFixtures {
  private ProjectFixtures() {}

  /** The root of a new empty project of that name (plain paths). */
  public static Node project(String name) {
    return SimulatedServer.add(name, Project.PathStyle.PLAIN).getRoot();
  }

  public static Node folder(Node parent, String name) {
    return parent.getProject().create(parent, FolderNode.class, name);
  }

  public static Node file(Node parent, String name) {
    return parent.getProject().create(parent, FileNode.class, name);
  }

  /**
   * A folder of count files "n000", "n001" ... each with the custom property "Index" (its
   * number as text).
   */
  public static Node numbered(Node parent, String name, int count) {
    Node folder = folder(parent, name);
    for (int i = 0; i < count; i++) {
      Node file = file(folder, String.format("n%03d", i));
      file.properties().put("Index", Integer.toString(i), PropertyKey.CUSTOM);
    }
    return folder;
  }

  /** The folder's children now, as a list. */
  public static List<Node> children(Node folder) {
    return folder.children();
  }

  /** The folder's children as a collection whose every walk takes them as they are then. */
  public static NodeCollection liveChildren(Node folder) {
    return new NodeCollection() {
      @Override
      public List<Node> nodes() {
        return folder.children();
      }
    };
  }

  public static void delete(Node node) {
    node.getProject().delete(node);
  }

  /** A node event from the source about the folder's children. */
  public static NodeEvent nodeEvent(Object source, Node folder) {
    return new NodeEvent("flags=1", source, folder.children());
  }

  /** The names of the nodes, joined by ",". */
  public static String names(List<?> nodes) {
    List<String> names = new ArrayList<>();
    for (Object node : nodes) {
      names.add(String.valueOf(node));
    }
    return String.join(",", names);
  }
}
