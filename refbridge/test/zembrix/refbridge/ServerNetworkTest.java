package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.ServerNode;
import net.vyr.Tolvex.UserAuthentification;
import net.vyr.Tolvex.collections.Algorithms;
import net.vyr.Tolvex.params.ServerBroadcastParam;

/** The simulated network of servers that answer searches by broadcast and by name. */
final class ServerNetworkTest {
  private ServerNetworkTest() {}

  private static final UserAuthentification GUEST =
      new UserAuthentification("_VYR_INTERNAL_GUEST_USER_", "");

  private static List<String> broadcast(UserAuthentification user) {
    List<String> names = new ArrayList<>();
    for (Object answer : Algorithms.toCollection(
        ServerNode.getAllByBroadcast(new ServerBroadcastParam(), user))) {
      names.add(((ServerNode) answer).getName());
    }
    return names;
  }

  static void register(Check check) {
    check.add("a broadcast is answered by every server that lets the user in", () -> {
      ServerNode.reset();
      equal(List.of("vault-a", "vault-b"), broadcast(GUEST), "the guest");
      equal(List.of("vault-a"), broadcast(new UserAuthentification("anna", "secret")), "anna");
      equal(List.of(), broadcast(new UserAuthentification("anna", "wrong")), "a wrong password");
    });
    check.add("a search by name finds the first server that answers to it", () -> {
      ServerNode.reset();
      equal("vault-b", ServerNode.find("VAULTB", GUEST).getName(), "by server name");
      equal("vault-a", ServerNode.find("127.0.10.1", GUEST).getName(), "by address");
      equal(null, ServerNode.find("nowhere", GUEST), "no such server");
      ServerNode.simulate("host=impostor;address=127.0.10.9;answers=vault-b");
      equal("impostor", ServerNode.find("vault-b", GUEST).getName(), "the newest answers first");
      ServerNode.reset();
      equal("vault-b", ServerNode.find("vault-b", GUEST).getName(), "after the reset");
    });
    check.add("a server's address and versions come from the simulation", () -> {
      ServerNode.reset();
      ServerNode a = ServerNode.find("vault-a", GUEST);
      equal("127.0.10.1", a.getAddress().getHostAddress(), "address");
      equal("vault-a", a.getAddress().getHostName(), "no name service asked");
      equal("7.2.0.1", a.getVersion().toString(), "version");
      isTrue(!a.isLoggedIn(), "not logged in");
    });
  }
}
