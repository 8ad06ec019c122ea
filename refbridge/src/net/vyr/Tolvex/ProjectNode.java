package net.vyr.Tolvex;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import net.vyr.Tolvex.collections.NodeCollection;
import net.vyr.platform.PlatformFile;
import zembrix.refbridge.gateway.ProjectScoped;

/**
 * The root node of a simulated project; made on its own it belongs to no project. A client that
 * opens a project ("new ProjectNode(project, null)") reaches the root of that project; logging in
 * and out goes to the project's {@link ProjectLogin}. The special folders are children of the
 * root made when first asked for ("System", "Users", "Deleted Items", "MIME Types"); the users
 * folder holds a user node per account of the project and per user that logged in.
 */
public class ProjectNode extends FolderNode
    implements ProjectScoped, net.vyr.console.qrk.QRKProjectNode {
  /** The project's special folders. */
  public enum FolderType {
    FOLDER_SYSTEM,
    FOLDER_USERS,
    FOLDER_DELETED_ITEMS,
    FOLDER_MIME_TYPES
  }

  public ProjectNode() {
    this("");
  }

  public ProjectNode(String name) {
    super(name, null);
  }

  public ProjectNode(String name, Project project) {
    super(name, project);
  }

  /** The root of the project that the client opened, in place of a new node. */
  public static ProjectNode resolve(Project project, Node parent) {
    if (project == null) {
      throw new IllegalArgumentException("no project to open");
    }
    return project.getRoot();
  }

  @Override
  public long projectId() {
    return getProject() == null ? 0 : ProjectLogin.of(getProject()).projectId();
  }

  private ProjectLogin session() {
    if (getProject() == null) {
      throw new IllegalStateException("the node " + getName() + " belongs to no project");
    }
    return ProjectLogin.of(getProject());
  }

  public void login() throws AuthentificationFailedException {
    session().login();
  }

  public void loginAs(UserAuthentification credentials) throws AuthentificationFailedException {
    session().login(credentials);
  }

  public void logout() {
    session().logout();
  }

  public boolean isConnected() {
    return getProject() != null && ProjectLogin.of(getProject()).isConnected();
  }

  public String getServerName() {
    return getProject() == null ? "" : getProject().getServerName();
  }

  /** The credentials that a log-in without any uses; null when none were set. */
  public void setAuthentification(UserAuthentification credentials) {
    session().setCredentials(credentials);
  }

  public UserAuthentification getAuthentification() {
    return session().credentials();
  }

  /**
   * The server of the simulated network that answers to the project's server name and lets the
   * user in; else a server known only by that name.
   */
  public ServerNode getServerNode(UserAuthentification credentials) {
    ServerNode found = ServerNode.find(getServerName(), credentials);
    return found != null ? found : new ServerNode(getServerName());
  }

  public synchronized Node getSpecialFolder(FolderType type) {
    Project project = session().project();
    switch (type) {
      case FOLDER_SYSTEM:
        return folder(project, "System", FolderNode.class);
      case FOLDER_USERS:
        return users(project);
      case FOLDER_DELETED_ITEMS:
        return folder(project, "Deleted Items", DeletedItemsTopLevelFolderNode.class);
      default:
        return folder(project, "MIME Types", FolderNode.class);
    }
  }

  /** The logged-in user's node; null when nobody is logged in. */
  public synchronized Node getCurrentUser() {
    String user = session().user();
    if (user == null) {
      return null;
    }
    Node users = users(session().project());
    return userNode(users, user);
  }

  public synchronized NodeCollection getUsers() {
    return new NodeCollection(users(session().project()).children());
  }

  /** The node whose local file in the server's storage is the file; null when none is. */
  public Node mapLocalFile(PlatformFile file) {
    if (file == null) {
      return null;
    }
    Path wanted = Path.of(file.getPath()).toAbsolutePath().normalize();
    return session().project().nodeOfLocalFile(wanted);
  }

  private Node users(Project project) {
    Node users = folder(project, "Users", FolderNode.class);
    for (String account : session().accounts()) {
      userNode(users, account);
    }
    return users;
  }

  private static Node userNode(Node users, String user) {
    for (Node child : users.children()) {
      if (child.getName().toUpperCase(Locale.ROOT).equals(user.toUpperCase(Locale.ROOT))) {
        return child;
      }
    }
    return users.getProject().create(users, UserNode.class, user);
  }

  private Node folder(Project project, String name, Class<? extends Node> kind) {
    Node existing = child(name);
    return existing != null ? existing : project.create(this, kind, name);
  }
}
