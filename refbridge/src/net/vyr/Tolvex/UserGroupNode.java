package net.vyr.Tolvex;

/** A group of users. */
public class UserGroupNode extends DbNode {
  public UserGroupNode(String name, Project project) {
    super(name, project);
  }
}
