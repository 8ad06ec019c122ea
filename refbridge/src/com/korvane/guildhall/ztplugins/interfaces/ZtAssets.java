package com.korvane.guildhall.ztplugins.interfaces;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.FileNode;
import net.vyr.Tolvex.FolderNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ProjectLogin;
import net.vyr.Tolvex.ServerCommandFailedException;
import net.vyr.Tolvex.ServerConnectionFailedException;

/**
 * What the transcode engine's commands share: the project a command runs in, assets found by id
 * or moniker (the engine sends both upper-cased, so names match whatever their case), files of
 * the client's machine by their Windows paths, and the simulated faults.
 */
final class ZtAssets {
  /** The property that holds an asset's mob id text. */
  static final String MOB_ID_PROPERTY = "MobID";
  /** Where files checked in without a folder go. */
  static final String UNFILED_FOLDER = "Checkins";

  private ZtAssets() {}

  /** The project of the node the command runs on, whose session must be open. */
  static Project projectOf(Node node) throws CommandFailedException {
    Project project = node == null ? null : node.getProject();
    if (project == null) {
      throw new CommandFailedException("The command needs a node of a project");
    }
    if (!ProjectLogin.of(project).isConnected()) {
      throw new ServerConnectionFailedException("Nobody is logged in to the project "
          + project.getName());
    }
    return project;
  }

  /** The asset whose mob id, node number or path is the id. */
  static Node byId(Project project, String id) throws CommandFailedException {
    Node found = find(project.getRoot(), id);
    if (found == null) {
      found = byPath(project, id);
    }
    if (found == null) {
      throw new ServerCommandFailedException("No asset with the id " + id, 518);
    }
    return found;
  }

  /** The asset at the moniker's path, with or without the project's name first. */
  static Node byMoniker(Project project, String moniker) throws CommandFailedException {
    Node found = byPath(project, moniker);
    if (found == null) {
      throw new ServerCommandFailedException("No asset with the moniker " + moniker, 518);
    }
    return found;
  }

  /** The folder for files checked in without one, made on first use. */
  static FolderNode unfiledFolder(Project project) {
    Node folder = childIgnoringCase(project.getRoot(), UNFILED_FOLDER);
    if (folder instanceof FolderNode existing) {
      return existing;
    }
    return project.create(project.getRoot(), FolderNode.class, UNFILED_FOLDER);
  }

  /**
   * The client's Windows path as a path of this machine: drives by ZEMBRIX_DRIVES, C: else the
   * root (a client under wine has drives of its own on this machine, C: among them).
   */
  static Path local(String windowsPath) throws CommandFailedException {
    if (windowsPath == null || windowsPath.length() < 3 || windowsPath.charAt(1) != ':'
        || windowsPath.charAt(2) != '\\') {
      throw new CommandFailedException("Not an absolute Windows path: " + windowsPath);
    }
    char drive = Character.toUpperCase(windowsPath.charAt(0));
    String root = driveRoot(drive);
    if (root == null && drive == 'C') {
      root = "/";
    }
    if (root == null) {
      throw new CommandFailedException("No drive " + drive + ": on this machine");
    }
    return Path.of(root, windowsPath.substring(3).replace('\\', '/'));
  }

  /** A new file node in the folder holding the local file's bytes. */
  static FileNode checkIn(Project project, Node folder, String windowsPath)
      throws CommandFailedException {
    return stage(project, folder, windowsPath).commit();
  }

  /**
   * A check-in's content, stored aside in the server's storage and not yet a node. A store cut
   * short (a full disk) leaves nothing behind and fails; the project is unchanged either way.
   */
  static Staged stage(Project project, Node folder, String windowsPath)
      throws CommandFailedException {
    Path file = local(windowsPath);
    byte[] content;
    try {
      content = Files.readAllBytes(file);
    } catch (IOException e) {
      throw new ServerCommandFailedException("Cannot read " + windowsPath + ": " + e, 507);
    }
    if (SimulatedFaults.refuseCheckins()) {
      throw new ServerCommandFailedException("The server refused the check-in of " + windowsPath,
          515);
    }
    String name = file.getFileName().toString();
    Path staged = project.stagingPathOf(folder, name);
    try {
      Files.createDirectories(staged.getParent());
      write(content, staged, SimulatedFaults.checkinWriteLimit());
    } catch (IOException e) {
      deleteQuietly(staged);
      throw new ServerCommandFailedException("Cannot store " + windowsPath + ": "
          + e.getMessage(), 507);
    }
    return new Staged(project, folder, name, staged);
  }

  /** A check-in's content written in full, to become a file node of its folder. */
  static final class Staged {
    private final Project project;
    private final Node folder;
    private final String name;
    private final Path staged;

    private Staged(Project project, Node folder, String name, Path staged) {
      this.project = project;
      this.folder = folder;
      this.name = name;
      this.staged = staged;
    }

    /** The content in its place and the node in its folder, replacing an asset of that name. */
    FileNode commit() throws CommandFailedException {
      try {
        return project.createFileFrom(folder, FileNode.class, name, staged,
            childIgnoringCase(folder, name));
      } catch (IOException e) {
        discard();
        throw new ServerCommandFailedException("Cannot store " + name + ": " + e, 507);
      }
    }

    void discard() {
      deleteQuietly(staged);
    }
  }

  /**
   * Writes the bytes to the client's file. A simulated full disk stops after its limit and fails
   * as the write would; the partial file is removed unless the fault leaves it.
   */
  static void writeOut(byte[] content, String windowsPath) throws CommandFailedException {
    Path target = local(windowsPath);
    try {
      write(content, target, SimulatedFaults.checkoutWriteLimit());
    } catch (IOException e) {
      if (!SimulatedFaults.checkoutLeavesPartial()) {
        // A file that stays is the client's to remove.
        deleteQuietly(target);
      }
      throw new ServerCommandFailedException("Cannot write " + windowsPath + ": "
          + e.getMessage(), 507);
    }
  }

  /** Writes the bytes, or with a limit (0 or more) below their size that many, then fails. */
  private static void write(byte[] content, Path target, long limit) throws IOException {
    try (OutputStream out = Files.newOutputStream(target)) {
      if (limit >= 0 && limit < content.length) {
        out.write(content, 0, (int) limit);
        throw new IOException("No space left on device");
      }
      out.write(content);
    }
  }

  private static void deleteQuietly(Path path) {
    try {
      Files.deleteIfExists(path);
    } catch (IOException ignored) {
      // the failure being reported says what happened
    }
  }

  static byte[] contentOf(Node node) throws CommandFailedException {
    if (node.getLocalFile() == null) {
      throw new ServerCommandFailedException("The asset " + node.getPath() + " has no media", 507);
    }
    try {
      return Files.readAllBytes(Path.of(node.getLocalFile().getAbsolutePath()));
    } catch (IOException e) {
      throw new ServerCommandFailedException("Cannot read the media of " + node.getPath(), 507);
    }
  }

  static Node childIgnoringCase(Node parent, String name) {
    for (Node child : parent.children()) {
      if (child.getName().equalsIgnoreCase(name)) {
        return child;
      }
    }
    return null;
  }

  private static Node byPath(Project project, String path) {
    String[] parts = path.replace('\\', '/').split("/");
    int first = 0;
    while (first < parts.length && parts[first].isEmpty()) {
      ++first;
    }
    if (first < parts.length && parts[first].equalsIgnoreCase(project.getName())) {
      ++first;
    }
    Node at = project.getRoot();
    for (int i = first; i < parts.length; ++i) {
      if (parts[i].isEmpty()) {
        continue;
      }
      at = childIgnoringCase(at, parts[i]);
      if (at == null) {
        return null;
      }
    }
    return at == project.getRoot() ? null : at;
  }

  private static Node find(Node node, String id) {
    Object mobId = node.properties().get(MOB_ID_PROPERTY);
    if (mobId != null && mobId.toString().equalsIgnoreCase(id)) {
      return node;
    }
    if (node.getParent() != null && Long.toString(node.getId()).equals(id)) {
      return node;
    }
    for (Node child : node.children()) {
      Node found = find(child, id);
      if (found != null) {
        return found;
      }
    }
    return null;
  }

  private static String driveRoot(char drive) {
    String table = System.getenv("ZEMBRIX_DRIVES");
    if (table == null) {
      return null;
    }
    for (String entry : table.split(";")) {
      if (entry.length() > 2 && Character.toUpperCase(entry.charAt(0)) == drive
          && entry.charAt(1) == '=') {
        return entry.substring(2);
      }
    }
    return null;
  }

  static String upper(String text) {
    return text.toUpperCase(Locale.ROOT);
  }
}
