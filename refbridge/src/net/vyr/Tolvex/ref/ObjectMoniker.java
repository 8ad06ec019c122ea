package net.vyr.Tolvex.ref;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import net.vyr.Tolvex.MonikerNotFoundException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.SimulatedServer;

/**
 * A lasting name of a node of the simulated server, as the text
 * "vyr://server/project/name/name#id", with "?flags=" and three digits 0 or 1 after it when it
 * was made with flags. The names stay as they are (quotes, blanks, ';' and '\' too) but for the
 * characters that structure the text: '%', '/', '#' and '?' stand as %25, %2F, %23 and %3F. The
 * node's number decides the resolution, so a moved or renamed node is still found; a node taken
 * out of its project is not.
 */
public class ObjectMoniker {
  private static final String SCHEME = "vyr://";
  private final String text;

  public ObjectMoniker() {
    this("");
  }

  /** Any text: whether it names a node shows when it is resolved. */
  public ObjectMoniker(String text) {
    this.text = text;
  }

  public ObjectMoniker(Node node) {
    this(textOf(node, ""));
  }

  public ObjectMoniker(Node node, boolean first, boolean second, boolean third) {
    this(textOf(node, "?flags=" + digit(first) + digit(second) + digit(third)));
  }

  /** The node the text names. */
  public Node resolve() throws MonikerNotFoundException {
    if (!text.startsWith(SCHEME)) {
      throw notFound();
    }
    int hash = text.lastIndexOf('#');
    if (hash < 0) {
      throw notFound();
    }
    String[] parts = text.substring(SCHEME.length(), hash).split("/", -1);
    String number = text.substring(hash + 1);
    int query = number.indexOf('?');
    if (query >= 0) {
      number = number.substring(0, query);
    }
    long id;
    try {
      id = Long.parseLong(number);
    } catch (NumberFormatException e) {
      throw notFound();
    }
    Project project = parts.length < 2 ? null : SimulatedServer.project(unescaped(parts[1]));
    Node node = project == null ? null : find(project.getRoot(), id);
    if (node == null || !node.isAttached()) {
      throw notFound();
    }
    return node;
  }

  @Override
  public boolean equals(Object other) {
    return other instanceof ObjectMoniker moniker && moniker.text.equals(text);
  }

  @Override
  public int hashCode() {
    return text.hashCode();
  }

  @Override
  public String toString() {
    return text;
  }

  private MonikerNotFoundException notFound() {
    return new MonikerNotFoundException("no node of the moniker " + text);
  }

  private static String textOf(Node node, String suffix) {
    if (node == null) {
      throw new IllegalArgumentException("a moniker of no node");
    }
    List<String> names = new ArrayList<>();
    for (Node n = node; n != null && n.getParent() != null; n = n.getParent()) {
      names.add(0, escaped(n.getName()));
    }
    Project project = node.getProject();
    String server = project == null ? "" : escaped(project.getServerName());
    String projectName = project == null ? escaped(node.getName()) : escaped(project.getName());
    StringBuilder text = new StringBuilder(SCHEME).append(server).append('/').append(projectName);
    for (String name : names) {
      text.append('/').append(name);
    }
    return text.append('#').append(node.getId()).append(suffix).toString();
  }

  private static Node find(Node root, long id) {
    Deque<Node> todo = new ArrayDeque<>();
    todo.add(root);
    while (!todo.isEmpty()) {
      Node node = todo.poll();
      if (node.getId() == id) {
        return node;
      }
      todo.addAll(node.children());
    }
    return null;
  }

  private static String escaped(String name) {
    return name.replace("%", "%25").replace("/", "%2F").replace("#", "%23").replace("?", "%3F");
  }

  private static String unescaped(String name) {
    return name.replace("%2F", "/").replace("%23", "#").replace("%3F", "?").replace("%25", "%");
  }

  private static char digit(boolean flag) {
    return flag ? '1' : '0';
  }
}
