package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * The workspace of one bridge session: a node of no project whose children are the root nodes of
 * the projects its client has added (they keep their own parents).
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
}
