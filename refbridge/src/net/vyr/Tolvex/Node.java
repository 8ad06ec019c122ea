package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.List;
import net.vyr.platform.PlatformFile;

/**
 * A node of the simulated server's tree: a name, its parent and children, flags, properties and,
 * for a node with content, a local file in the server's storage folder. A node made on its own
 * (an event's node) belongs to no project. Nodes are equal when they are the same node of the
 * same project.
 */
public class Node {
  private final String name;
  private final Project project;
  private final long id;
  private Node parent;
  private final List<Node> children = new ArrayList<>();
  private final NodeProperties properties = new NodeProperties(this);
  private int flags;
  private String displayName;
  private PlatformFile localFile;

  public Node() {
    this("");
  }

  public Node(String name) {
    this(name, null);
  }

  /** A node of the project; the project places it in its tree. */
  protected Node(String name, Project project) {
    this.name = name;
    this.project = project;
    this.id = project == null ? 0 : project.nextNodeId();
  }

  public String getName() {
    return name;
  }

  public synchronized String getDisplayName() {
    return displayName == null ? name : displayName;
  }

  public synchronized void setDisplayName(String text) {
    displayName = text;
  }

  /** The server's path: the project's name and the names down to this node, in its style. */
  public String getPath() {
    List<String> names = new ArrayList<>();
    for (Node n = this; n != null; n = n.getParent()) {
      names.add(0, n.name);
    }
    return project == null ? name : project.pathOf(names);
  }

  public synchronized Node getParent() {
    return parent;
  }

  /** The children in the order they were added (a copy). */
  public synchronized List<Node> children() {
    return new ArrayList<>(children);
  }

  /** The child of that name; null when there is none. */
  public synchronized Node child(String childName) {
    for (Node c : children) {
      if (c.name.equals(childName)) {
        return c;
      }
    }
    return null;
  }

  public synchronized int getFlags() {
    return flags;
  }

  public synchronized void setFlags(int value) {
    flags = value;
  }

  public NodeProperties properties() {
    return properties;
  }

  /** The node's content in the storage folder; null for a node without one. */
  public synchronized PlatformFile getLocalFile() {
    return localFile;
  }

  public synchronized void setLocalFile(PlatformFile file) {
    localFile = file;
  }

  public Project getProject() {
    return project;
  }

  /** The node's number in its project; 0 for a node of no project. */
  public long getId() {
    return id;
  }

  /** Whether the node is still in its project's tree. */
  public boolean isAttached() {
    return project != null && project.contains(this);
  }

  synchronized void attach(Node child) {
    children.add(child);
    child.setParent(this);
  }

  synchronized void detach(Node child) {
    children.remove(child);
    child.setParent(null);
  }

  private synchronized void setParent(Node value) {
    parent = value;
  }

  @Override
  public boolean equals(Object other) {
    if (this == other) {
      return true;
    }
    return other instanceof Node node && project != null && node.project == project
        && node.id == id;
  }

  @Override
  public int hashCode() {
    return project == null ? System.identityHashCode(this) : Long.hashCode(id);
  }

  @Override
  public String toString() {
    return name;
  }
}
