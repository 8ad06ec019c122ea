package net.vyr.Tolvex;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The stream of one streamed property: its bytes go to a file of the storage folder that
 * becomes the property's value when the stream is closed. A stream never closed (its client
 * went away in the middle of a write) leaves the property as it was. Writing after the close
 * fails.
 */
public final class PropertyOutputStream extends OutputStream {
  private final Node node;
  private final String name;
  private final Path incoming;
  private OutputStream out;

  PropertyOutputStream(Node node, String name, Path incoming) throws IOException {
    this.node = node;
    this.name = name;
    this.incoming = incoming;
    this.out = Files.newOutputStream(incoming);
  }

  @Override
  public synchronized void write(int b) throws IOException {
    open().write(b);
  }

  @Override
  public synchronized void write(byte[] b, int off, int len) throws IOException {
    open().write(b, off, len);
  }

  @Override
  public synchronized void close() throws IOException {
    if (out == null) {
      return;
    }
    out.close();
    out = null;
    try {
      StreamedProperties.commit(node, name, incoming);
    } finally {
      Files.deleteIfExists(incoming);
    }
  }

  private OutputStream open() throws IOException {
    if (out == null) {
      throw new IOException("the stream of " + name + " is closed");
    }
    return out;
  }
}
