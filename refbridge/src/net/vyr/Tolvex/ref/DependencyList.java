package net.vyr.Tolvex.ref;

import java.util.ArrayList;
import java.util.Collection;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Predicate;
import net.vyr.Tolvex.MonikerNotFoundException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.collections.NodeCollection;

/**
 * A node's dependencies, or a narrowed view of them (by usage, by type), always as they are now;
 * as a collection, the nodes their targets name. A target that names no node any more (a deleted
 * one) is left out of the nodes. A dependency is held once however often it is added; changes
 * through a view change the node's list.
 */
public class DependencyList extends NodeCollection {
  private static final class Holder {
    final List<Dependency> all = new ArrayList<>();
    final Map<Dependency, DependencyProperties> properties = new IdentityHashMap<>();
  }

  private final Holder holder;
  private final Predicate<Dependency> filter;

  public DependencyList() {
    this(new Holder(), dependency -> true);
  }

  private DependencyList(Holder holder, Predicate<Dependency> filter) {
    this.holder = holder;
    this.filter = filter;
  }

  public void add(Dependency dependency) {
    synchronized (holder) {
      if (dependency == null) {
        throw new IllegalArgumentException("no dependency");
      }
      if (!holder.all.contains(dependency)) {
        holder.all.add(dependency);
      }
    }
  }

  public void addAll(Collection<?> dependencies) {
    synchronized (holder) {
      for (Object dependency : dependencies) {
        add(asDependency(dependency));
      }
    }
  }

  /** Its properties on this node go with it. */
  public void remove(Dependency dependency) {
    synchronized (holder) {
      holder.all.remove(dependency);
      holder.properties.remove(dependency);
    }
  }

  public void removeAll(Collection<?> dependencies) {
    synchronized (holder) {
      for (Object dependency : new ArrayList<>(dependencies)) {
        remove(asDependency(dependency));
      }
    }
  }

  public DependencyList usage(String usage) {
    return new DependencyList(holder, filter.and(d -> d.getUsage().equals(usage)));
  }

  public DependencyList type(DependencyType type) {
    return new DependencyList(holder, filter.and(d -> d.getType() == type));
  }

  /** The dependencies of the view now, in the order they were added. */
  public List<Dependency> toList() {
    synchronized (holder) {
      List<Dependency> list = new ArrayList<>();
      for (Dependency dependency : holder.all) {
        if (filter.test(dependency)) {
          list.add(dependency);
        }
      }
      return list;
    }
  }

  /** This node's properties of one of its dependencies. */
  public DependencyProperties properties(Dependency dependency) {
    synchronized (holder) {
      if (!holder.all.contains(dependency)) {
        throw new IllegalArgumentException("not a dependency of the node: " + dependency);
      }
      return holder.properties.computeIfAbsent(dependency, d -> new DependencyProperties());
    }
  }

  @Override
  public List<Node> nodes() {
    List<Node> targets = new ArrayList<>();
    for (Dependency dependency : toList()) {
      try {
        targets.add(dependency.getTargetMoniker().resolve());
      } catch (MonikerNotFoundException e) {
        // a target gone from the server: no node to walk
      }
    }
    return targets;
  }

  private static Dependency asDependency(Object object) {
    if (object instanceof Dependency dependency) {
      return dependency;
    }
    throw new IllegalArgumentException("not a dependency: " + object);
  }
}
