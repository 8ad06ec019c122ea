package net.vyr.Tolvex;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.lang.reflect.InvocationTargetException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Set;
import java.util.concurrent.atomic.AtomicLong;
import net.vyr.platform.PlatformFile;

/**
 * A project of the simulated server: a tree of nodes under its root, each node numbered, and a
 * folder of the server's storage that holds the content of its files. The server gives paths in
 * the project's {@link PathStyle}.
 */
public class Project {
  /** How the server writes a node's path (here for the project "P" and the node a/b). */
  public enum PathStyle {
    /** "P/a/b" */
    PLAIN,
    /** "/P/a/b" */
    ROOTED,
    /** "P\a\b" */
    WINDOWS,
    /** "Workspace/P/a/b", as for a project reached through the user's workspace */
    WORKSPACE
  }

  private final String serverName;
  private final String name;
  private final PathStyle style;
  private static final AtomicLong STAGED = new AtomicLong(1);
  private final AtomicLong nodeIds = new AtomicLong(1);
  private final Set<Node> nodes = Collections.synchronizedSet(
      Collections.newSetFromMap(new IdentityHashMap<>()));
  private final ProjectNode root;

  public Project(String serverName, String name, PathStyle style) {
    this.serverName = serverName;
    this.name = name;
    this.style = style;
    this.root = new ProjectNode(name, this);
    nodes.add(root);
  }

  /**
   * The project that a client opens by server and project name ("new Project(address, server,
   * project, extra)"): the server's project of that name; the address and the extra text are not
   * needed by the simulation.
   */
  public static Project resolve(java.net.InetAddress address, String server, String projectName,
      String extra) throws CommandFailedException {
    if (NewsroomProject.NAME.equals(projectName)) {
      NewsroomProject.ensure();
    }
    Project project = SimulatedServer.project(projectName);
    if (project == null) {
      throw new CommandFailedException("No project " + projectName + " on the server " + server);
    }
    return project;
  }

  public static Project resolve(java.net.InetAddress address, String extra, String server,
      String projectName, String last) throws CommandFailedException {
    return resolve(address, server, projectName, last);
  }

  public String getName() {
    return name;
  }

  public String getServerName() {
    return serverName;
  }

  public PathStyle getPathStyle() {
    return style;
  }

  public ProjectNode getRoot() {
    return root;
  }

  /** A new node of the kind (a class with a (String, Project) constructor) under the parent. */
  public <T extends Node> T create(Node parent, Class<T> kind, String nodeName) {
    if (!contains(parent)) {
      throw new IllegalArgumentException(parent + " is not a node of the project " + name);
    }
    T node;
    try {
      node = kind.getConstructor(String.class, Project.class).newInstance(nodeName, this);
    } catch (NoSuchMethodException | InstantiationException | IllegalAccessException
        | InvocationTargetException e) {
      throw new IllegalArgumentException("no node of the kind " + kind.getName(), e);
    }
    parent.attach(node);
    nodes.add(node);
    return node;
  }

  /** A new file whose content is written to the storage folder as its local file. */
  public <T extends FileNode> T createFile(Node parent, Class<T> kind, String nodeName,
      byte[] content) {
    Path staged = stagingPathOf(parent, nodeName);
    try {
      Files.createDirectories(staged.getParent());
      Files.write(staged, content);
      return createFileFrom(parent, kind, nodeName, staged, null);
    } catch (IOException e) {
      try {
        Files.deleteIfExists(staged);
      } catch (IOException ignored) {
        // the failure below says what happened
      }
      throw new UncheckedIOException(e);
    }
  }

  /** Where the storage keeps the content of the parent's file of that name. */
  public Path storagePathOf(Node parent, String nodeName) {
    String folder = relativePath(parent);
    String file = nodeName.replace(':', '_');
    return storageFolder().resolve(folder.isEmpty() ? file : folder + "/" + file);
  }

  /**
   * A new place, beside its own, where the content of that file is written before it is renamed
   * into place; two writes of one name at once each get their own.
   */
  public Path stagingPathOf(Node parent, String nodeName) {
    Path target = storagePathOf(parent, nodeName);
    return target.resolveSibling(".part-" + STAGED.getAndIncrement() + "-" + target.getFileName());
  }

  /**
   * A new file whose content was written in full at the staged path: renamed into its place
   * (over the content of the node it replaces, if any), and only then attached, while the
   * replaced node leaves the project. A rename that fails changes nothing: the replaced node
   * keeps its content and no node is added.
   */
  public <T extends FileNode> T createFileFrom(Node parent, Class<T> kind, String nodeName,
      Path staged, Node replaced) throws IOException {
    if (!contains(parent)) {
      throw new IllegalArgumentException(parent + " is not a node of the project " + name);
    }
    Path local = storagePathOf(parent, nodeName);
    Files.move(staged, local, StandardCopyOption.REPLACE_EXISTING,
        StandardCopyOption.ATOMIC_MOVE);
    if (replaced != null && contains(replaced)) {
      delete(replaced);
    }
    T file = create(parent, kind, nodeName);
    file.setLocalFile(new PlatformFile(local.toString()));
    return file;
  }

  /** Takes the node and its subtree out of the project. */
  public void delete(Node node) {
    if (node == root) {
      throw new IllegalArgumentException("the root of a project stays");
    }
    Node parent = node.getParent();
    if (parent != null) {
      parent.detach(node);
    }
    forget(node);
  }

  /** The node at the path below the root ("media/a.mxf", "/" between names); null if none. */
  public Node find(String path) {
    Node at = root;
    for (String part : path.split("/")) {
      if (part.isEmpty()) {
        continue;
      }
      at = at.child(part);
      if (at == null) {
        return null;
      }
    }
    return at;
  }

  /** The node whose local file is at the path; null when none is. */
  public Node nodeOfLocalFile(Path path) {
    synchronized (nodes) {
      for (Node node : nodes) {
        PlatformFile local = node.getLocalFile();
        if (local != null
            && Path.of(local.getPath()).toAbsolutePath().normalize().equals(path)) {
          return node;
        }
      }
    }
    return null;
  }

  public boolean contains(Node node) {
    return nodes.contains(node);
  }

  /** This project's folder of the server's storage. */
  public Path storageFolder() {
    return SimulatedServer.storage().resolve(serverName).resolve(name);
  }

  long nextNodeId() {
    return nodeIds.getAndIncrement();
  }

  /** The server's path of the names from the root down. */
  String pathOf(List<String> names) {
    switch (style) {
      case ROOTED:
        return "/" + String.join("/", names);
      case WINDOWS:
        return String.join("\\", names);
      case WORKSPACE:
        return "Workspace/" + String.join("/", names);
      default:
        return String.join("/", names);
    }
  }

  private static String relativePath(Node node) {
    List<String> names = new ArrayList<>();
    for (Node n = node; n != null && n.getParent() != null; n = n.getParent()) {
      names.add(0, n.getName().replace(':', '_'));
    }
    return String.join("/", names);
  }

  private void forget(Node node) {
    nodes.remove(node);
    for (Node child : node.children()) {
      forget(child);
    }
  }
}
