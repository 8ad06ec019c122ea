package net.vyr.Tolvex;

/** A user of the project. */
public class UserNode extends DbNode {
  public UserNode(String name, Project project) {
    super(name, project);
  }
}
