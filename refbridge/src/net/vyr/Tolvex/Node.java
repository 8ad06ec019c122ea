package net.vyr.Tolvex;

/** A node of the simulated server's tree; here only its name. */
public class Node {
  private final String name;

  public Node() {
    this("");
  }

  public Node(String name) {
    this.name = name;
  }

  public String getName() {
    return name;
  }

  @Override
  public String toString() {
    return name;
  }
}
