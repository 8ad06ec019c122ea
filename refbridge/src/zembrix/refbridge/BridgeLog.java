package zembrix.refbridge;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.time.LocalTime;

/** The bridge's own log: a file when one is named, else standard error. */
public final class BridgeLog {
  private final PrintStream out;

  public BridgeLog(String path) throws IOException {
    OutputStream stream = path == null || path.isEmpty()
        ? System.err : new FileOutputStream(path, true);
    this.out = new PrintStream(stream, true, StandardCharsets.UTF_8);
  }

  public synchronized void line(String text) {
    out.println(LocalTime.now() + " [" + Thread.currentThread().getName() + "] " + text);
  }

  public synchronized void failure(String text, Throwable t) {
    line(text + ": " + t);
    t.printStackTrace(out);
  }
}
