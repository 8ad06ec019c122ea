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
  private final EventFields fields;

  public FileOperationEvent(String text) {
    this.fields = new EventFields(text);
  }

  public long getFileLength() {
    return fields.number("length");
  }

  public long getProgress() {
    return fields.number("progress");
  }

  public Object getDestination() throws MalformedURLException, URISyntaxException {
    if (fields.text("url") != null) {
      return new URI(fields.text("url")).toURL();
    }
    if (fields.text("file") != null) {
      return new PlatformFile(fields.text("file"));
    }
    return fields.text("other");
  }
}
