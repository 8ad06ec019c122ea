package net.vyr.Tolvex;

import zembrix.refbridge.gateway.ProjectScoped;

/**
 * The root node of a simulated project; made on its own it belongs to no project. A client that
 * opens a project ("new ProjectNode(project, null)") reaches the root of that project; logging in
 * and out goes to the project's {@link ProjectLogin}.
 */
public class ProjectNode extends FolderNode
    implements ProjectScoped, net.vyr.console.qrk.QRKProjectNode {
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
}
