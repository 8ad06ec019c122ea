package net.vyr.Tolvex;

import java.io.FileNotFoundException;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.Map;
import java.util.WeakHashMap;
import java.util.concurrent.TimeUnit;
import net.vyr.common.Instant;
import net.vyr.platform.PlatformFile;

/**
 * The local copies of file nodes: a node's local file, when it exists, with its size and
 * modification time, and the time of the server's version of the file, which tests set (by
 * default the local copy's time, else 0).
 */
public final class LocalCopies {
  private static final Map<Node, Instant> SERVER_TIMES = new WeakHashMap<>();

  private LocalCopies() {}

  public static boolean exists(Node node) {
    return pathOf(node) != null;
  }

  public static long size(Node node) throws IOException {
    Path path = pathOf(node);
    if (path == null) {
      throw new FileNotFoundException("no local copy of " + node.getName());
    }
    return Files.size(path);
  }

  /** The local copy's modification time; null without a local copy. */
  public static Instant localTime(Node node) throws IOException {
    Path path = pathOf(node);
    if (path == null) {
      return null;
    }
    FileTime time = Files.getLastModifiedTime(path);
    long nanos = time.to(TimeUnit.NANOSECONDS);
    return Instant.valueOf(Math.floorDiv(nanos, 1_000_000L), (int) Math.floorMod(nanos, 1_000_000L));
  }

  public static Instant serverTime(Node node) throws IOException {
    synchronized (SERVER_TIMES) {
      Instant set = SERVER_TIMES.get(node);
      if (set != null) {
        return set;
      }
    }
    Instant local = localTime(node);
    return local == null ? Instant.valueOf(0, 0) : local;
  }

  public static void setServerModificationTime(Node node, long millis, int nanos) {
    synchronized (SERVER_TIMES) {
      SERVER_TIMES.put(node, Instant.valueOf(millis, nanos));
    }
  }

  private static Path pathOf(Node node) {
    PlatformFile file = node.getLocalFile();
    if (file == null) {
      return null;
    }
    Path path = Path.of(file.getPath());
    return Files.isRegularFile(path) ? path : null;
  }
}
