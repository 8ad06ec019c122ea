package net.vyr.platform;

/** A file of the simulated platform: its path. */
public class PlatformFile {
  private final String path;

  public PlatformFile(String path) {
    this.path = path;
  }

  public String getAbsolutePath() {
    return path;
  }

  public String getPath() {
    return path;
  }

  @Override
  public String toString() {
    return path;
  }
}
