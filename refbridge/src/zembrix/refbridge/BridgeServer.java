package zembrix.refbridge;

import java.io.IOException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.util.concurrent.atomic.AtomicBoolean;

/** Accepts client connections on the bridge port and test connections on the control port. */
final class BridgeServer {
  private final Bridge bridge;
  private final ServerSocket clients;
  private final ServerSocket control;
  private final boolean exitWithControl;
  private final AtomicBoolean firstControl = new AtomicBoolean(true);

  BridgeServer(Bridge bridge, int port, int controlPort, boolean exitWithControl)
      throws IOException {
    this.bridge = bridge;
    InetAddress loopback = InetAddress.getLoopbackAddress();
    this.clients = new ServerSocket(port, 50, loopback);
    this.control = new ServerSocket(controlPort, 50, loopback);
    this.exitWithControl = exitWithControl;
  }

  int port() {
    return clients.getLocalPort();
  }

  int controlPort() {
    return control.getLocalPort();
  }

  void start() {
    daemon("accept-clients", () -> acceptLoop(clients, this::serveClient));
    daemon("accept-control", () -> acceptLoop(control, this::serveControl));
  }

  private interface Handler {
    void serve(Socket socket) throws IOException;
  }

  private void acceptLoop(ServerSocket server, Handler handler) {
    while (!server.isClosed()) {
      try {
        handler.serve(server.accept());
      } catch (IOException e) {
        bridge.log.line("accept on " + server.getLocalPort() + ": " + e);
      }
    }
  }

  /**
   * Connects to a test that listens for this bridge, announces the ports on that connection
   * ("READY port=N control=N pid=N") and serves it as the control channel; the bridge ends when
   * it closes.
   */
  void connectControl(int testPort) throws IOException {
    Socket socket = new Socket(InetAddress.getLoopbackAddress(), testPort);
    socket.getOutputStream().write(Main.readyLine(port(), controlPort())
        .getBytes(java.nio.charset.StandardCharsets.UTF_8));
    socket.getOutputStream().flush();
    daemon("control", new ControlChannel(bridge, socket, () -> {
      bridge.log.line("the test's control connection closed: stopping");
      bridge.holds.cancel();
      System.exit(0);
    }));
  }

  private void serveClient(Socket socket) throws IOException {
    ClientSession session = new ClientSession(bridge, socket);
    daemon("client", session);
  }

  private void serveControl(Socket socket) {
    boolean watched = exitWithControl && firstControl.getAndSet(false);
    daemon("control", new ControlChannel(bridge, socket, () -> {
      if (watched) {
        bridge.log.line("the test's control connection closed: stopping");
        bridge.holds.cancel();
        System.exit(0);
      }
    }));
  }

  private static void daemon(String name, Runnable body) {
    Thread thread = new Thread(body, name);
    thread.setDaemon(true);
    thread.start();
  }
}
