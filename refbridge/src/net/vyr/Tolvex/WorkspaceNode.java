package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * The workspace of one bridge session: a node of no project whose children are the root nodes of
 * the projects its client has added (they keep their own parents), each once.
 */
public class WorkspaceNode extends Node {
  private final List<Node> projects = new CopyOnWriteArrayList<>();

  public WorkspaceNode() {
    super("Workspace");
  }

  @Override
  public String getDisplayName() {
    return "My Workspace";
  }

  @Override
  public List<Node> children() {
    return new ArrayList<>(projects);
  }

  /** Adds the project's root node unless it is there; the root node. */
  public synchronized ProjectNode addProject(ResponseHandler handler, Project project) {
    ProjectNode root = project.getRoot();
    if (!projects.contains(root)) {
      projects.add(root);
    }
    return root;
  }

  /** For tests: adds a new empty project of that name on a server of that name. */
  public ProjectNode addNewProject(String serverName, String projectName) {
    return addProject(null, new Project(serverName, projectName, Project.PathStyle.PLAIN));
  }

  /** For tests: empties the workspace. */
  public void clearProjects() {
    projects.clear();
  }

  /** Whether the project's root node was there. */
  public synchronized boolean removeProject(Node root) {
    return projects.remove(root);
  }
}
