package net.vyr.Tolvex;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The simulated asset server: its projects by name and its storage folder (the bridge's
 * "--storage" folder, else a temporary one). It starts with the standard projects below; tests
 * restore them with the static {@link #reset()}.
 *
 * <p>"Demo" (plain paths): media/a.mxf (a file with content, properties and a history folder
 * "Vyr:History" of the entries 1 and 2), media/b.wav (version-controlled), docs/readme.txt in a
 * version-controlled folder, kinds/ with one node of every other kind (label, link to
 * media/a.mxf, user, group, version, virtual, assetfile, assetfolder, and the folders system,
 * checkedout and locked in those states), Trash/ (the trash can) with bin/ (a trash folder),
 * old/ (a sub-level folder) holding gone.mxf (a deleted file) and lost/ (a deleted folder).
 * "Rooted", "Windows", "Listed" (workspace paths) and "WorkspaceX" (plain paths) hold media/a.mxf
 * each, so that every path style is there.
 */
public final class SimulatedServer {
  public static final String SERVER_NAME = "localhost";

  private static final Map<String, Project> PROJECTS = new LinkedHashMap<>();
  private static Path temporaryStorage;

  private SimulatedServer() {}

  /** The projects in the order they were made. */
  public static synchronized List<Project> projects() {
    return new ArrayList<>(PROJECTS.values());
  }

  /** The project of that name; null when there is none. */
  public static synchronized Project project(String name) {
    return PROJECTS.get(name);
  }

  /** The node at the path below the project's root ("" for the root); null when there is none. */
  public static synchronized Node find(String projectName, String path) {
    Project project = PROJECTS.get(projectName);
    return project == null ? null : project.find(path);
  }

  /** A new project, in place of any of the same name. */
  public static synchronized Project add(String name, Project.PathStyle style) {
    Project project = new Project(SERVER_NAME, name, style);
    PROJECTS.put(name, project);
    return project;
  }

  /** The server's storage folder. */
  public static synchronized Path storage() {
    String configured = System.getProperty("zembrix.refbridge.storage");
    if (configured != null) {
      return Path.of(configured);
    }
    if (temporaryStorage == null) {
      try {
        temporaryStorage = Files.createTempDirectory("refbridge-storage");
      } catch (IOException e) {
        throw new UncheckedIOException(e);
      }
      temporaryStorage.toFile().deleteOnExit();
    }
    return temporaryStorage;
  }

  /** Drops every project and makes the standard ones again. */
  public static synchronized void reset() {
    PROJECTS.clear();
    ProjectLogin.resetAll();
    makeDemo(add("Demo", Project.PathStyle.PLAIN));
    makeMedia(add("Rooted", Project.PathStyle.ROOTED));
    makeMedia(add("Windows", Project.PathStyle.WINDOWS));
    makeMedia(add("Listed", Project.PathStyle.WORKSPACE));
    makeMedia(add("WorkspaceX", Project.PathStyle.PLAIN));
  }

  static {
    reset();
  }

  private static byte[] bytes(String text) {
    return text.getBytes(StandardCharsets.UTF_8);
  }

  private static FileNode makeMedia(Project p) {
    FolderNode media = p.create(p.getRoot(), FolderNode.class, "media");
    return p.createFile(media, FileNode.class, "a.mxf", bytes("media of " + p.getName()));
  }

  private static void makeDemo(Project p) {
    ProjectNode root = p.getRoot();
    root.properties().put("Owner", "editor", PropertyKey.DEFAULT_FLAGS);
    root.properties().put("Vyr_VersionNumber", 1L, 0);
    FileNode a = makeMedia(p);
    a.setFlags(0x21);
    a.setDisplayName("A (main take)");
    a.properties().put("Comment", "first cut", PropertyKey.DEFAULT_FLAGS);
    a.properties().put("Duration", 5000L, PropertyKey.DEFAULT_FLAGS);
    a.properties().put("Approved", Boolean.TRUE, PropertyKey.DEFAULT_FLAGS);
    a.properties().put("Vyr_VersionNumber", 12L, 0);
    HistoryContainerNode history = p.create(a, HistoryContainerNode.class, "Vyr:History");
    p.create(history, HistoryNode.class, "1");
    p.create(history, HistoryNode.class, "2");
    Node media = a.getParent();
    media.setFlags(4);
    p.createFile(media, VersionControlFileNode.class, "b.wav", bytes("sound"));

    VersionControlFolderNode docs = p.create(root, VersionControlFolderNode.class, "docs");
    p.createFile(docs, FileNode.class, "readme.txt", bytes("read me"));

    FolderNode kinds = p.create(root, FolderNode.class, "kinds");
    p.create(kinds, LabelNode.class, "label");
    p.create(kinds, LinkNode.class, "link").setTarget(a);
    p.create(kinds, UserNode.class, "user");
    p.create(kinds, UserGroupNode.class, "group");
    p.create(kinds, VersionNode.class, "version");
    p.create(kinds, VirtualNode.class, "virtual");
    p.create(kinds, AbstractAssetFileNode.class, "assetfile");
    p.create(kinds, AbstractAssetFolderNode.class, "assetfolder");
    p.create(kinds, FolderNode.class, "system").setSystemObject(true);
    p.create(kinds, FolderNode.class, "checkedout").setCheckedOut(true);
    p.create(kinds, FolderNode.class, "locked").setLocked(true);

    DeletedItemsTopLevelFolderNode trash =
        p.create(root, DeletedItemsTopLevelFolderNode.class, "Trash");
    p.create(trash, DeletedItemsFolderNode.class, "bin");
    DeletedItemsSubLevelFolderNode old = p.create(trash, DeletedItemsSubLevelFolderNode.class, "old");
    p.create(old, DeletedFileNode.class, "gone.mxf");
    p.create(old, DeletedFolderNode.class, "lost");
  }
}
