package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** The workspace of one bridge session: the projects its client has added. */
public class WorkspaceNode {
  private final List<Object> projects = new CopyOnWriteArrayList<>();

  public String getName() {
    return "Workspace";
  }

  public String getDisplayName() {
    return "My Workspace";
  }

  /** The projects, as a list of their own. */
  public List<Object> children() {
    return new ArrayList<>(projects);
  }
}
