package net.vyr.Tolvex;

/** The folder of a node's history entries, the child "Vyr:History". */
public class HistoryContainerNode extends FolderNode {
  public HistoryContainerNode(String name, Project project) {
    super(name, project);
  }
}
