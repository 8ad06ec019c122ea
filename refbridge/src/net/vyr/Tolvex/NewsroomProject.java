package net.vyr.Tolvex;

import java.nio.charset.StandardCharsets;

/**
 * The project that transcode jobs work in, made when a client first opens it (and again after
 * the server's reset): the account EDITOR with the password SECRET (the engine sends both
 * upper-cased), the project GUID (a UUID object), the media indexer's URL and the replacement
 * character of produced file names as properties of its root, and media/Interview.aaf, a
 * composition that carries its mob id (also its property "MobID") and two usage restrictions in
 * the lines the media-engine stand-in reads, with the picture media/Interview.jpg beside it.
 */
public final class NewsroomProject {
  public static final String NAME = "Newsroom";
  public static final String USER = "EDITOR";
  public static final String PASSWORD = "SECRET";
  public static final String SOURCE_MOB_ID =
      "060a2b34.01010105.01010f10.13000000.5a454d42.4e455753.524f4f4d.00000001";
  public static final String GUID = "5a454d42-4e45-5753-524f-4f4d00000001";
  public static final String MEDIA_INDEXER_URL = "http://127.0.0.1:8480/rsc";

  private NewsroomProject() {}

  /** The project, made when the server has none of the name. */
  public static synchronized Project ensure() {
    Project project = SimulatedServer.project(NAME);
    if (project == null) {
      project = SimulatedServer.add(NAME, Project.PathStyle.PLAIN);
      make(project);
    }
    return project;
  }

  private static void make(Project p) {
    ProjectLogin.of(p).addUser(USER, PASSWORD);
    ProjectNode root = p.getRoot();
    root.properties().put("com.korvane.guildhall.settings.RSCConnectionURL", MEDIA_INDEXER_URL,
        PropertyKey.DEFAULT_FLAGS);
    root.properties().put("CMS_NS_Property_Project_GUID", java.util.UUID.fromString(GUID),
        PropertyKey.DEFAULT_FLAGS);
    root.properties().put("KvGHTx_QepReplacementCharForMxfFiles", "'_'",
        PropertyKey.DEFAULT_FLAGS);
    FolderNode media = p.create(root, FolderNode.class, "media");
    FileNode interview = p.createFile(media, FileNode.class, "Interview.aaf", composition());
    interview.properties().put("MobID", SOURCE_MOB_ID, PropertyKey.DEFAULT_FLAGS);
    p.createFile(media, FileNode.class, "Interview.jpg",
        "JPEG head frame of Interview\n".getBytes(StandardCharsets.UTF_8));
  }

  private static byte[] composition() {
    StringBuilder text = new StringBuilder("Newsroom composition: Interview\n");
    text.append("mob: ").append(SOURCE_MOB_ID).append('\n');
    text.append("restriction: R-EU 0 250 1767225600000 0 0 250 0 Broadcast in Europe only\n");
    text.append("restriction: R-EMB 100 50 1767312000000 1 100 50 120 Embargo lifted\n");
    for (int frame = 0; frame < 250; ++frame) {
      text.append(String.format("frame %04d: interview, tone 1 kHz%n", frame));
    }
    return text.toString().getBytes(StandardCharsets.UTF_8);
  }
}
