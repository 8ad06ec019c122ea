package net.vyr.Tolvex.events;

import java.net.MalformedURLException;
import java.net.URI;
import java.net.URISyntaxException;
import net.vyr.platform.PlatformFile;

/**
 * Progress of a file transfer: keys length, progress, and a destination given as url, file
 * (a platform file) or other (a plain text object).
 */
public class FileOperationEvent {
  private final EventSpec spec;

  public FileOperationEvent(String spec) {
    this.spec = new EventSpec(spec);
  }

  public long getFileLength() {
    return spec.number("length");
  }

  public long getProgress() {
    return spec.number("progress");
  }

  public Object getDestination() throws MalformedURLException, URISyntaxException {
    if (spec.text("url") != null) {
      return new URI(spec.text("url")).toURL();
    }
    if (spec.text("file") != null) {
      return new PlatformFile(spec.text("file"));
    }
    return spec.text("other");
  }
}
