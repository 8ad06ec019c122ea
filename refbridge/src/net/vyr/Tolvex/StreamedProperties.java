package net.vyr.Tolvex;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HashMap;
import java.util.HexFormat;
import java.util.Map;
import java.util.UUID;
import java.util.WeakHashMap;

/**
 * The streamed properties of nodes: large values kept as files of the server's storage folder,
 * written through a {@link PropertyOutputStream} or from a local file and read back into one.
 * A value changes only once it is complete: a stream's bytes become the value when it is
 * closed, and a copy into a local file is written beside it and renamed into place, so a copy
 * that fails leaves the file as it was and no part of it behind.
 */
public final class StreamedProperties {
  private static final int CHUNK = 64 << 10;
  private static final Map<Node, Map<String, Path>> VALUES = new WeakHashMap<>();
  /** A test's fault: the next copy into a local file fails after this many bytes (-1: none). */
  private static long failNextCopyAfter = -1;

  private StreamedProperties() {}

  /** A stream whose bytes become the node's property of that name when it is closed. */
  public static OutputStream open(Node node, String name) throws IOException {
    return new PropertyOutputStream(node, name, incoming());
  }

  /** Copies the property into the local file; false when the node has no such property. */
  public static boolean copyToFile(Node node, String name, String localPath) throws IOException {
    Path value = valueOf(node, name);
    if (value == null) {
      return false;
    }
    Path target = Path.of(localPath).toAbsolutePath();
    Path part = target.resolveSibling(target.getFileName() + ".part-" + UUID.randomUUID());
    try {
      try (InputStream in = Files.newInputStream(value);
          OutputStream out = Files.newOutputStream(part)) {
        copy(in, out, takeFault());
      }
      moveIntoPlace(part, target);
    } finally {
      Files.deleteIfExists(part);
    }
    return true;
  }

  /** The local file's content becomes the node's property of that name. */
  public static void copyFromFile(Node node, String name, String localPath) throws IOException {
    Path source = Path.of(localPath);
    Path incoming = incoming();
    try {
      Files.copy(source, incoming, StandardCopyOption.REPLACE_EXISTING);
      commit(node, name, incoming);
    } finally {
      Files.deleteIfExists(incoming);
    }
  }

  /** The property's size in bytes; -1 when the node has none of that name. */
  public static long sizeOf(Node node, String name) throws IOException {
    Path value = valueOf(node, name);
    return value == null ? -1 : Files.size(value);
  }

  /** The SHA-256 of the property's bytes in hex; empty when the node has none of that name. */
  public static String sha256Of(Node node, String name) throws IOException {
    Path value = valueOf(node, name);
    if (value == null) {
      return "";
    }
    try {
      return HexFormat.of().formatHex(
          MessageDigest.getInstance("SHA-256").digest(Files.readAllBytes(value)));
    } catch (NoSuchAlgorithmException e) {
      throw new IllegalStateException(e);
    }
  }

  public static synchronized void failNextCopyAfter(long bytes) {
    failNextCopyAfter = bytes;
  }

  /** Makes the complete file the property's value, in place of any earlier one. */
  static void commit(Node node, String name, Path complete) throws IOException {
    Path value = folder().resolve("value-" + UUID.randomUUID());
    moveIntoPlace(complete, value);
    Path earlier;
    synchronized (StreamedProperties.class) {
      earlier = VALUES.computeIfAbsent(node, n -> new HashMap<>()).put(name, value);
    }
    if (earlier != null) {
      Files.deleteIfExists(earlier);
    }
  }

  private static synchronized Path valueOf(Node node, String name) {
    Map<String, Path> values = VALUES.get(node);
    return values == null ? null : values.get(name);
  }

  private static synchronized long takeFault() {
    long limit = failNextCopyAfter;
    failNextCopyAfter = -1;
    return limit;
  }

  private static Path folder() throws IOException {
    return Files.createDirectories(SimulatedServer.storage().resolve("streamed"));
  }

  private static Path incoming() throws IOException {
    return folder().resolve("incoming-" + UUID.randomUUID());
  }

  private static void copy(InputStream in, OutputStream out, long failAfter) throws IOException {
    byte[] buffer = new byte[CHUNK];
    long copied = 0;
    for (int n; (n = in.read(buffer)) > 0;) {
      if (failAfter >= 0 && copied + n > failAfter) {
        out.write(buffer, 0, (int) (failAfter - copied));
        throw new IOException("the copy failed after " + failAfter + " bytes");
      }
      out.write(buffer, 0, n);
      copied += n;
    }
  }

  private static void moveIntoPlace(Path from, Path to) throws IOException {
    try {
      Files.move(from, to, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
    } catch (AtomicMoveNotSupportedException e) {
      Files.move(from, to, StandardCopyOption.REPLACE_EXISTING);
    }
  }
}
