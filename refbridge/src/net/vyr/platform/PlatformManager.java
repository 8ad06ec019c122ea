package net.vyr.platform;

/** The simulated platform's files. */
public final class PlatformManager {
  private PlatformManager() {}

  /** The platform file of a path of the client's machine; null for the empty path. */
  public static PlatformFile fileFromLocalPath(String path) {
    return path == null || path.isEmpty() ? null : new PlatformFile(path);
  }
}
