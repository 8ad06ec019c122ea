import java.io.BufferedInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;

/**
 * The raw side of a streamed-write benchmark: each connection first says, as two big-endian
 * 32-bit numbers, how many bytes each request has and how many the answer to it; then every
 * request is read whole and discarded and the answer written in one piece. The port is
 * announced on a connection back to the benchmark (args[0]), and the sink ends when that
 * connection closes.
 */
public final class JavaSink {
  private JavaSink() {}

  public static void main(String[] args) throws IOException {
    InetAddress loopback = InetAddress.getLoopbackAddress();
    ServerSocket server = new ServerSocket(0, 50, loopback);
    Thread accept = new Thread(() -> {
      while (!server.isClosed()) {
        try {
          Socket socket = server.accept();
          Thread serve = new Thread(() -> serve(socket), "sink");
          serve.setDaemon(true);
          serve.start();
        } catch (IOException e) {
          return;
        }
      }
    }, "accept-sink");
    accept.setDaemon(true);
    accept.start();
    try (Socket control = new Socket(loopback, Integer.parseInt(args[0]))) {
      OutputStream out = control.getOutputStream();
      out.write(("READY port=" + server.getLocalPort() + "\n").getBytes(StandardCharsets.US_ASCII));
      out.flush();
      InputStream in = control.getInputStream();
      while (in.read() >= 0) {
        // nothing is said on it; its end is what counts
      }
    }
    System.exit(0);
  }

  private static void serve(Socket socket) {
    try (socket) {
      socket.setTcpNoDelay(true);
      DataInputStream in =
          new DataInputStream(new BufferedInputStream(socket.getInputStream(), 65536));
      OutputStream out = socket.getOutputStream();
      int request = in.readInt();
      byte[] answer = new byte[in.readInt()];
      byte[] buffer = new byte[Math.max(1, Math.min(request, 1 << 20))];
      for (;;) {
        for (int left = request; left > 0;) {
          int n = in.read(buffer, 0, Math.min(left, buffer.length));
          if (n < 0) return;
          left -= n;
        }
        out.write(answer);
        out.flush();
      }
    } catch (IOException e) {
      // the benchmark went away
    }
  }
}
