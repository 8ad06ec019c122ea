package zembrix.refbridge.gateway;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicLong;

/**
 * An object handed out with a project id of its own (a project's root node): the client keeps
 * that id in every handle of the project and sends it in the place of the object id where it
 * means the project itself ("logout"). Project ids come from a range that object ids never
 * reach, and each stands for the target registered with it.
 */
public interface ProjectScoped {
  /** The project id; registered with {@link #register}. */
  long projectId();

  /** Project ids start here, far above every object id the table hands out. */
  long FIRST_ID = 1L << 40;

  /** A new project id for the target that calls sent to that id reach. */
  static long register(Object target) {
    long id = Registry.NEXT.getAndIncrement();
    Registry.TARGETS.put(id, target);
    return id;
  }

  /** The target of a project id; null for any other id. */
  static Object target(long id) {
    return Registry.TARGETS.get(id);
  }

  /** The registry behind the interface's static methods. */
  final class Registry {
    private static final AtomicLong NEXT = new AtomicLong(FIRST_ID);
    private static final Map<Long, Object> TARGETS = new ConcurrentHashMap<>();

    private Registry() {}
  }
}
