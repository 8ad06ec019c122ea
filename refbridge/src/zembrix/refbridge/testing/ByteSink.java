package zembrix.refbridge.testing;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.HexFormat;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * An output stream that keeps what it was given under a name, so that a test can read it back
 * (as hex) after the client let go of the stream. Writing after the close fails.
 */
public final class ByteSink extends OutputStream {
  private static final Map<String, ByteSink> BY_NAME = new ConcurrentHashMap<>();

  private final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
  private int closes;

  public ByteSink(String name) {
    BY_NAME.put(name, this);
  }

  @Override
  public synchronized void write(int b) throws IOException {
    write(new byte[] {(byte) b}, 0, 1);
  }

  @Override
  public synchronized void write(byte[] b, int off, int len) throws IOException {
    if (closes > 0) {
      throw new IOException("stream closed");
    }
    bytes.write(b, off, len);
  }

  @Override
  public synchronized void close() {
    closes++;
  }

  /** What the sink of that name holds, in hex; empty for an unknown name. */
  public static String hexOf(String name) {
    ByteSink sink = BY_NAME.get(name);
    if (sink == null) {
      return "";
    }
    synchronized (sink) {
      return HexFormat.of().formatHex(sink.bytes.toByteArray());
    }
  }

  /** How often the sink of that name was closed; -1 for an unknown name. */
  public static int closesOf(String name) {
    ByteSink sink = BY_NAME.get(name);
    if (sink == null) {
      return -1;
    }
    synchronized (sink) {
      return sink.closes;
    }
  }
}
