package net.vyr.Tolvex;

import java.net.InetAddress;
import java.net.UnknownHostException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CopyOnWriteArrayList;
import net.vyr.Tolvex.collections.NodeGenerator;
import net.vyr.Tolvex.params.ServerBroadcastParam;
import net.vyr.common.Version;

/**
 * An asset server as a client sees it once it has found it: its names, address and versions, and
 * a log-in at server level. The servers that answer a search are a simulated network inside the
 * bridge: nothing is sent on a real network. Two servers are there from the start; a test adds
 * more with {@link #simulate(String)} (the newest answers first) and restores the two with
 * {@link #reset()}.
 */
public class ServerNode {
  /** One simulated server: what it says of itself, whom it lets in, which names it answers to. */
  static final class Server {
    final String hostName;
    final String serverName;
    final byte[] address;
    final String version;
    final String displayName;
    final String displayVersion;
    final Map<String, String> passwords = new HashMap<>();
    final Set<String> answersTo = new LinkedHashSet<>();

    Server(String fields) {
      Map<String, String> f = parse(fields);
      hostName = f.getOrDefault("host", "localhost");
      serverName = f.getOrDefault("server", hostName);
      address = parseAddress(f.getOrDefault("address", "127.0.0.1"));
      version = f.getOrDefault("version", "0");
      displayName = f.getOrDefault("display", serverName);
      displayVersion = f.getOrDefault("displayVersion", version);
      passwords.put(GUEST_USER, "");
      for (String user : list(f.get("users"))) {
        int colon = user.indexOf(':');
        passwords.put(colon < 0 ? user : user.substring(0, colon),
            colon < 0 ? "" : user.substring(colon + 1));
      }
      answersTo.add(hostName.toLowerCase(Locale.ROOT));
      answersTo.add(serverName.toLowerCase(Locale.ROOT));
      answersTo.add(addressText(address));
      for (String alias : list(f.get("answers"))) {
        answersTo.add(alias.toLowerCase(Locale.ROOT));
      }
    }

    boolean accepts(UserAuthentification user) {
      String password = user == null ? null : passwords.get(user.getUserName());
      return password != null && user.hasPassword(password);
    }

    boolean answersTo(String name) {
      return answersTo.contains(name.toLowerCase(Locale.ROOT));
    }
  }

  /** The user that a client searches with when it is given none. */
  static final String GUEST_USER = "_VYR_INTERNAL_GUEST_USER_";

  private static final String[] DEFAULT_SERVERS = {
    "host=vault-a;server=VaultA;address=127.0.10.1;version=7.2.0.1;display=Vault A;"
        + "displayVersion=7.2 (build 1);users=anna:secret",
    "host=vault-b;server=VaultB;address=127.0.10.2;version=7.1.4.0;display=Vault B;"
        + "displayVersion=7.1.4",
  };
  private static final List<Server> NETWORK = new CopyOnWriteArrayList<>();

  static {
    reset();
  }

  private final Server server;
  private final UserAuthentification user;
  private volatile boolean loggedIn;

  /** A server known only by its host name, outside the simulated network. */
  public ServerNode() {
    this("localhost");
  }

  public ServerNode(String hostName) {
    this(new Server("host=" + hostName), null);
  }

  private ServerNode(Server server, UserAuthentification user) {
    this.server = server;
    this.user = user;
  }

  /**
   * Adds a server described by "key=value" fields joined by ";": host, server, address (IPv4),
   * version, display, displayVersion, users (name:password joined by ","; the guest user is
   * always let in) and answers (further names it answers to, joined by ",").
   */
  public static void simulate(String fields) {
    NETWORK.add(0, new Server(fields));
  }

  public static void reset() {
    NETWORK.clear();
    for (String fields : DEFAULT_SERVERS) {
      NETWORK.add(new Server(fields));
    }
  }

  /** Every server of the network that lets the user in, each answering once. */
  public static NodeGenerator getAllByBroadcast(
      ServerBroadcastParam param, UserAuthentification user) {
    List<ServerNode> answers = new ArrayList<>();
    for (Server s : NETWORK) {
      if (s.accepts(user)) {
        answers.add(new ServerNode(s, user));
      }
    }
    Iterator<ServerNode> it = answers.iterator();
    return new NodeGenerator() {
      @Override
      public boolean hasMoreElements() {
        return it.hasNext();
      }

      @Override
      public Object nextElement() {
        return it.next();
      }
    };
  }

  /** The first server that answers to the name and lets the user in; null when none does. */
  public static ServerNode find(String name, UserAuthentification user) {
    for (Server s : NETWORK) {
      if (s.answersTo(name) && s.accepts(user)) {
        return new ServerNode(s, user);
      }
    }
    return null;
  }

  public String getName() {
    return server.hostName;
  }

  public String getServerName() {
    return server.serverName;
  }

  public String getDisplayName() {
    return server.displayName;
  }

  public String getDisplayVersion() {
    return server.displayVersion;
  }

  public Version getVersion() {
    return new Version(server.version);
  }

  /** Made from the simulated address and name: no name service is asked. */
  public InetAddress getAddress() throws UnknownHostException {
    return InetAddress.getByAddress(server.hostName, server.address.clone());
  }

  /** Logs the user the server was found with in; the handler hears nothing from this server. */
  public void login(ResponseHandler handler) throws AuthentificationFailedException {
    if (!server.accepts(user)) {
      throw new AuthentificationFailedException("the server does not know the user");
    }
    loggedIn = true;
  }

  public void logout() {
    loggedIn = false;
  }

  public boolean isLoggedIn() {
    return loggedIn;
  }

  @Override
  public String toString() {
    return server.hostName;
  }

  private static Map<String, String> parse(String text) {
    Map<String, String> fields = new HashMap<>();
    for (String pair : text.split(";")) {
      int eq = pair.indexOf('=');
      if (eq > 0) {
        fields.put(pair.substring(0, eq), pair.substring(eq + 1));
      }
    }
    return fields;
  }

  private static String[] list(String value) {
    return value == null || value.isEmpty() ? new String[0] : value.split(",");
  }

  private static byte[] parseAddress(String text) {
    String[] parts = text.split("\\.");
    if (parts.length != 4) {
      throw new IllegalArgumentException("not an IPv4 address: " + text);
    }
    byte[] bytes = new byte[4];
    for (int i = 0; i < 4; i++) {
      bytes[i] = (byte) Integer.parseInt(parts[i]);
    }
    return bytes;
  }

  private static String addressText(byte[] address) {
    return (address[0] & 0xff) + "." + (address[1] & 0xff) + "." + (address[2] & 0xff) + "."
        + (address[3] & 0xff);
  }
}
