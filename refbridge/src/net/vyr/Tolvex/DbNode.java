package net.vyr.Tolvex;

/** A node kept in the project's database: it can be checked out, locked or a system object. */
public class DbNode extends Node {
  private boolean checkedOut;
  private boolean locked;
  private boolean systemObject;

  protected DbNode(String name, Project project) {
    super(name, project);
  }

  public synchronized boolean isCheckedOut() {
    return checkedOut;
  }

  public synchronized void setCheckedOut(boolean value) {
    checkedOut = value;
  }

  public synchronized boolean isLocked() {
    return locked;
  }

  public synchronized void setLocked(boolean value) {
    locked = value;
  }

  public synchronized boolean isSystemObject() {
    return systemObject;
  }

  public synchronized void setSystemObject(boolean value) {
    systemObject = value;
  }
}
