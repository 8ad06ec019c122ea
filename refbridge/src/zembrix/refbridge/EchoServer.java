package zembrix.refbridge;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;

/** Writes back every byte it reads: the raw TCP round trip that the bridge is measured against. */
final class EchoServer {
  private final ServerSocket server;

  EchoServer(int port) throws IOException {
    server = new ServerSocket(port, 50, InetAddress.getLoopbackAddress());
  }

  int port() {
    return server.getLocalPort();
  }

  void start() {
    Thread accept = new Thread(() -> {
      while (!server.isClosed()) {
        try {
          Socket socket = server.accept();
          Thread echo = new Thread(() -> echo(socket), "echo");
          echo.setDaemon(true);
          echo.start();
        } catch (IOException e) {
          return;
        }
      }
    }, "accept-echo");
    accept.setDaemon(true);
    accept.start();
  }

  /** Announces the port to a test listening on testPort and ends when that connection closes. */
  void watch(int testPort, String readyLine) throws IOException {
    Socket socket = new Socket(InetAddress.getLoopbackAddress(), testPort);
    Thread watcher = new Thread(() -> {
      try (socket) {
        socket.getOutputStream().write(readyLine.getBytes(StandardCharsets.UTF_8));
        socket.getOutputStream().flush();
        InputStream in = socket.getInputStream();
        while (in.read() >= 0) {
          // the test says nothing on it; its end is what counts
        }
      } catch (IOException e) {
        // the same as the test going away
      }
      System.exit(0);
    }, "watch");
    watcher.setDaemon(true);
    watcher.start();
  }

  private static void echo(Socket socket) {
    try (socket) {
      socket.setTcpNoDelay(true);
      InputStream in = socket.getInputStream();
      OutputStream out = socket.getOutputStream();
      byte[] buffer = new byte[8192];
      int n;
      while ((n = in.read(buffer)) > 0) {
        out.write(buffer, 0, n);
        out.flush();
      }
    } catch (IOException e) {
      // the peer went away
    }
  }
}
