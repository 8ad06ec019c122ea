package net.vyr.Tolvex;

/** One entry of a node's history. */
public class HistoryNode extends DbNode {
  public HistoryNode(String name, Project project) {
    super(name, project);
  }
}
