package zembrix.refbridge;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/** Starts the reference bridge (or the echo server) as its options and environment say. */
public final class Main {
  private static final int DEFAULT_PORT = 8322;

  private Main() {}

  public static void main(String[] args) throws Exception {
    Options options = Options.parse(args);
    BridgeLog log = new BridgeLog(options.log);
    if (options.exitWithParent) {
      // A bridge that the client library started on its own outlives no test that started it.
      ProcessHandle.current().parent().ifPresent(parent -> parent.onExit().thenRun(() -> {
        log.line("the starting process ended: stopping");
        System.exit(0);
      }));
    }
    if (options.storage != null) {
      Files.createDirectories(Path.of(options.storage));
      System.setProperty("zembrix.refbridge.storage", options.storage);
    }
    if (options.echo) {
      EchoServer echo = new EchoServer(options.port);
      echo.start();
      log.line("echo server listening on " + echo.port());
      announce(options, echo.port(), 0);
      if (options.controlConnect > 0) {
        echo.watch(options.controlConnect, readyLine(echo.port(), 0));
      }
    } else {
      Bridge bridge = new Bridge(log, options.session);
      BridgeServer server = new BridgeServer(bridge, options.port, options.controlPort,
          options.exitWithControl);
      server.start();
      log.line("listening on " + server.port() + ", control on " + server.controlPort());
      announce(options, server.port(), server.controlPort());
      if (options.controlConnect > 0) {
        server.connectControl(options.controlConnect);
      }
    }
    // The servers' threads are daemons: this one keeps the process alive.
    Thread.currentThread().join();
  }

  static String readyLine(int port, int controlPort) {
    return "READY port=" + port + " control=" + controlPort + " pid="
        + ProcessHandle.current().pid() + "\n";
  }

  private static void announce(Options options, int port, int controlPort) throws IOException {
    if (options.readyFile == null) {
      return;
    }
    Path file = Path.of(options.readyFile);
    Path aside = file.resolveSibling(file.getFileName() + ".part");
    String text = "port=" + port + "\ncontrol=" + controlPort + "\npid="
        + ProcessHandle.current().pid() + "\n";
    Files.writeString(aside, text, StandardCharsets.UTF_8);
    Files.move(aside, file, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
  }

  /** Command-line options, each defaulting to its environment variable. */
  static final class Options {
    int port = envInt("VYR_GH_TOLVEXBRIDGE_PORT", DEFAULT_PORT);
    int controlPort = envInt("ZEMBRIX_REFBRIDGE_CONTROL_PORT", 0);
    String readyFile = System.getenv("ZEMBRIX_REFBRIDGE_READY_FILE");
    String storage = System.getenv("ZEMBRIX_REFBRIDGE_STORAGE");
    String log = System.getenv("ZEMBRIX_REFBRIDGE_LOG");
    boolean exitWithParent = "1".equals(System.getenv("ZEMBRIX_REFBRIDGE_EXIT_WITH_PARENT"));
    int controlConnect;
    int session;  // 0: from the start time
    boolean exitWithControl;
    boolean echo;

    static Options parse(String[] args) {
      Options o = new Options();
      for (int i = 0; i < args.length; i++) {
        String a = args[i];
        switch (a) {
          case "--exit-with-control": o.exitWithControl = true; break;
          case "--echo": o.echo = true; break;
          case "--exit-with-parent": o.exitWithParent = true; break;
          case "--port": o.port = Integer.parseInt(value(args, ++i, a)); break;
          case "--control-port": o.controlPort = Integer.parseInt(value(args, ++i, a)); break;
          case "--ready-file": o.readyFile = value(args, ++i, a); break;
          case "--storage": o.storage = value(args, ++i, a); break;
          case "--log": o.log = value(args, ++i, a); break;
          case "--control-connect": o.controlConnect = Integer.parseInt(value(args, ++i, a)); break;
          case "--session": o.session = Integer.parseInt(value(args, ++i, a)); break;
          default: throw new IllegalArgumentException("unknown option " + a);
        }
      }
      return o;
    }

    private static String value(String[] args, int i, String option) {
      if (i >= args.length) {
        throw new IllegalArgumentException(option + " needs a value");
      }
      return args[i];
    }

    /** The leading digits of the variable, as the client reads its port setting; 0 gives none. */
    private static int envInt(String name, int fallback) {
      String text = System.getenv(name);
      if (text == null) {
        return fallback;
      }
      int end = 0;
      while (end < text.length() && Character.isDigit(text.charAt(end))) {
        end++;
      }
      if (end == 0) {
        return fallback;
      }
      int value = Integer.parseInt(text.substring(0, Math.min(end, 9)));
      return value == 0 ? fallback : value;
    }
  }
}
