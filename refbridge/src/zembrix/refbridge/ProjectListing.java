package zembrix.refbridge;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.SimulatedServer;
import zembrix.refbridge.script.Tokens;

/**
 * The control request TREE: every node of a simulated project below its root, one line each as
 * the tokens path (below the root, "/" between names), kind (the class's simple name), size of
 * its media in bytes (-1 without), local file (or "-"), then one token "name=value" per property
 * of its own; so that a test reads back what a job checked in.
 */
final class ProjectListing {
  private ProjectListing() {}

  static List<String> lines(String projectName) {
    Project project = SimulatedServer.project(projectName);
    if (project == null) {
      throw new IllegalArgumentException("no project " + projectName);
    }
    List<String> lines = new ArrayList<>();
    for (Node child : project.getRoot().children()) {
      add(child, child.getName(), lines);
    }
    return lines;
  }

  private static void add(Node node, String path, List<String> lines) {
    String local = node.getLocalFile() == null ? null : node.getLocalFile().getAbsolutePath();
    long size = local == null ? -1 : new File(local).length();
    List<String> properties = new ArrayList<>();
    for (String name : node.properties().names()) {
      properties.add(Tokens.escape(name + "=" + node.properties().own(name)));
    }
    lines.add(Tokens.escape(path) + " " + node.getClass().getSimpleName() + " " + size + " "
        + Tokens.escape(local == null ? "-" : local)
        + (properties.isEmpty() ? "" : " " + String.join(" ", properties)));
    for (Node child : node.children()) {
      add(child, path + "/" + child.getName(), lines);
    }
  }
}
