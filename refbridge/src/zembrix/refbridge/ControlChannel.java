package zembrix.refbridge;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.lang.reflect.Constructor;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.script.Step;
import zembrix.refbridge.script.Tokens;

/** One control connection of a test: line requests, "OK"/"ERR" answers (see the README). */
final class ControlChannel implements Runnable {
  private final Bridge bridge;
  private final Socket socket;
  private final Runnable onEnd;

  ControlChannel(Bridge bridge, Socket socket, Runnable onEnd) {
    this.bridge = bridge;
    this.socket = socket;
    this.onEnd = onEnd;
  }

  @Override
  public void run() {
    try (socket;
        BufferedReader lines = new BufferedReader(
            new InputStreamReader(socket.getInputStream(), StandardCharsets.UTF_8));
        Writer answers = new OutputStreamWriter(socket.getOutputStream(), StandardCharsets.UTF_8)) {
      String line;
      while ((line = lines.readLine()) != null) {
        List<String> body = new ArrayList<>();
        String head;
        try {
          head = execute(Tokens.split(line), body);
        } catch (RuntimeException | ReflectiveOperationException | InterruptedException e) {
          head = "ERR " + Tokens.escape(e.toString());
          body.clear();
        }
        answers.write(head + "\n");
        for (String b : body) {
          answers.write(b + "\n");
        }
        answers.flush();
        if (head.equals("OK") && line.equals("QUIT")) {
          bridge.log.line("QUIT from the control channel");
          System.exit(0);
        }
      }
    } catch (IOException e) {
      bridge.log.line("control channel: " + e);
    } finally {
      onEnd.run();
    }
  }

  private String execute(List<String> tokens, List<String> body)
      throws ReflectiveOperationException, InterruptedException {
    if (tokens.isEmpty()) {
      throw new IllegalArgumentException("empty request");
    }
    String request = tokens.get(0);
    switch (request) {
      case "PING":
      case "QUIT":
        return "OK";
      case "SCRIPT":
        return "OK " + script(tokens);
      case "DISARM":
        return "OK " + bridge.scripts.disarm();
      case "RELEASE":
        bridge.holds.release(arg(tokens, 1));
        return "OK";
      case "AWAIT-HELD":
        return bridge.holds.awaitHeld(arg(tokens, 1), Long.parseLong(arg(tokens, 2)))
            ? "OK" : "ERR timeout";
      case "AWAIT-RECEIVED":
        return bridge.received.awaitCount(Integer.parseInt(arg(tokens, 1)),
            Long.parseLong(arg(tokens, 2))) ? "OK" : "ERR timeout";
      case "DROPPED":
        return "OK " + bridge.received.droppedCount();
      case "AWAIT-DROPPED":
        return bridge.received.awaitDropped(Integer.parseInt(arg(tokens, 1)),
            Long.parseLong(arg(tokens, 2))) ? "OK" : "ERR timeout";
      case "RECEIVED":
        body.addAll(bridge.received.from(tokens.size() > 1 ? Integer.parseInt(tokens.get(1)) : 1));
        return "OK " + body.size();
      case "EXECUTED":
        body.addAll(bridge.received.executedFrom(
            tokens.size() > 1 ? Integer.parseInt(tokens.get(1)) : 1));
        return "OK " + body.size();
      case "OBJECTS":
        for (ObjectTable.Row row : bridge.table.snapshot()) {
          body.add(row.objectId + " " + row.projectId + " " + row.sessionId + " "
              + row.refCount() + " " + Tokens.escape(row.object.getClass().getName()));
        }
        return "OK " + body.size();
      case "PACKET-REFS":
        body.addAll(bridge.table.inScriptedPackets());
        return "OK " + body.size();
      case "RELEASES":
        body.addAll(bridge.table.releaseHistory());
        return "OK " + body.size();
      case "SEED":
        return "OK " + seed(arg(tokens, 1), tokens.size() > 2 ? arg(tokens, 2) : null);
      case "SESSION":
        return "OK " + bridge.session();
      case "NEW-SESSION":
        return "OK " + bridge.newSession();
      case "RESTART":
        return "OK " + bridge.restart();
      case "RECORD":
        bridge.received.setRecording(!arg(tokens, 1).equals("off"));
        return "OK";
      case "CLEAR":
        bridge.scripts.clear();
        bridge.holds.clear();
        bridge.received.clear();
        bridge.table.clearHistory();
        return "OK";
      case "KILL-CLIENTS":
        ClientSession.resetAll();
        return "OK";
      case "FAULT":
        com.korvane.guildhall.ztplugins.interfaces.SimulatedFaults.set(
            arg(tokens, 1), tokens.size() > 2 ? arg(tokens, 2) : "");
        return "OK";
      case "RESET-SERVER":
        net.vyr.Tolvex.SimulatedServer.reset();
        com.korvane.guildhall.ztplugins.interfaces.SimulatedFaults.reset();
        return "OK";
      case "TREE":
        body.addAll(ProjectListing.lines(arg(tokens, 1)));
        return "OK " + body.size();
      default:
        throw new IllegalArgumentException("unknown request " + request);
    }
  }

  private static String arg(List<String> tokens, int i) {
    if (i >= tokens.size()) {
      throw new IllegalArgumentException(tokens.get(0) + " needs " + i + " arguments");
    }
    return Tokens.unescape(tokens.get(i));
  }

  /** SCRIPT match [skip=N] [conn=N|conn=!N] step [; step]... */
  private int script(List<String> tokens) {
    String match = arg(tokens, 1);
    int at = 2;
    int skip = 0;
    if (tokens.size() > at && tokens.get(at).startsWith("skip=")) {
      skip = Integer.parseInt(tokens.get(at).substring("skip=".length()));
      at++;
    }
    String connection = "";
    if (tokens.size() > at && tokens.get(at).startsWith("conn=")) {
      connection = tokens.get(at).substring("conn=".length());
      at++;
    }
    List<Step> steps = new ArrayList<>();
    List<String> current = new ArrayList<>();
    for (int i = at; i <= tokens.size(); i++) {
      if (i == tokens.size() || tokens.get(i).equals(";")) {
        if (current.isEmpty()) {
          throw new IllegalArgumentException("empty step");
        }
        steps.add(new Step(current.get(0), current.subList(1, current.size())));
        current = new ArrayList<>();
      } else {
        current.add(Tokens.unescape(tokens.get(i)));
      }
    }
    return bridge.scripts.add(match, skip, connection, steps);
  }

  private long seed(String className, String text) throws ReflectiveOperationException {
    Object object;
    Class<?> cls = bridge.gateway.loadClass(className);
    if (cls == String.class) {
      object = new String(text == null ? "" : text);
    } else if (text != null) {
      Constructor<?> ctor = cls.getConstructor(String.class);
      object = ctor.newInstance(text);
    } else {
      object = cls.getConstructor().newInstance();
    }
    return bridge.table.handOut(object, 0, bridge.session()).objectId;
  }
}
