package net.vyr.Tolvex.ref;

/**
 * A typed link to a target named by a moniker, with a payload and a usage text ("" when none).
 * The nodes that hold it keep its properties apart (see {@link DependencyList#properties}).
 */
public class Dependency {
  private final ObjectMoniker target;
  private final String payload;
  private final DependencyType type;
  private final String usage;

  public Dependency(ObjectMoniker target, String payload, DependencyType type) {
    this(target, payload, type, "");
  }

  public Dependency(ObjectMoniker target, String payload, DependencyType type, String usage) {
    if (target == null || type == null) {
      throw new IllegalArgumentException("a dependency needs a target and a type");
    }
    this.target = target;
    this.payload = payload == null ? "" : payload;
    this.type = type;
    this.usage = usage == null ? "" : usage;
  }

  public ObjectMoniker getTargetMoniker() {
    return target;
  }

  public String getPayload() {
    return payload;
  }

  public DependencyType getType() {
    return type;
  }

  public String getUsage() {
    return usage;
  }

  @Override
  public String toString() {
    return "Dependency(" + target + ", " + payload + ", " + type + ", " + usage + ")";
  }
}
