package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;

import net.vyr.Tolvex.NewsroomProject;
import net.vyr.Tolvex.ProjectLogin;
import net.vyr.Tolvex.SimulatedServer;
import net.vyr.Tolvex.UserAuthentification;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Protocol;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.gateway.CallerSession;
import zembrix.refbridge.gateway.ObjectTable;

/** Log-ins to a project belong to the client session that made them. */
final class LoginSessionTest {
  private LoginSessionTest() {}

  // The editor's credentials as the engine sends them: the clear password after its mark.
  private static final UserAuthentification EDITOR =
      new UserAuthentification("editor", "\r" + NewsroomProject.PASSWORD);

  private static boolean connected(ProjectLogin login, int session) {
    return CallerSession.as(session, login::isConnected);
  }

  private static void as(int session, Check.Case action) {
    CallerSession.as(session, () -> {
      try {
        action.run();
      } catch (Throwable t) {
        throw new IllegalStateException(t);
      }
      return null;
    });
  }

  static void register(Check check) {
    check.add("two sessions log in and out of one project each on its own", () -> {
      SimulatedServer.reset();
      try {
        ProjectLogin login = ProjectLogin.of(NewsroomProject.ensure());
        as(7, () -> login.login(EDITOR));
        isTrue(connected(login, 7), "the session that logged in");
        isTrue(!connected(login, 8), "another session is not logged in by it");
        // The second client's log-in and log-out leave the first logged in.
        as(8, () -> login.login(EDITOR));
        as(8, login::logout);
        isTrue(connected(login, 7), "still logged in after another's log-out");
        isTrue(!connected(login, 8), "logged out");
        equal("editor", CallerSession.as(7, login::user), "the user of the session");
        as(8, () -> login.setCredentials(UserAuthentification.GUEST));
        equal(null, CallerSession.as(7, login::credentials), "credentials of another session");
      } finally {
        SimulatedServer.reset();
      }
    });

    check.add("a command works for the session its client sends", SessionTest.withBridge(
        (bridge, port) -> {
          SimulatedServer.reset();
          try (SessionTest.Client first = new SessionTest.Client(port);
              SessionTest.Client second = new SessionTest.Client(port)) {
            Command opened = first.call(new Command(Protocol.EXECSTATIC)
                .add("sessionid", TpValue.int32(7)).add("projectid", TpValue.int64(0))
                .add("classname", TpValue.string("net.vyr.console.qrk.QRKHelper"))
                .add("methodname", TpValue.string("getProject"))
                .add("signature", TpValue.string("TTTT"))
                .add("arg1", TpValue.string("localhost"))
                .add("arg2", TpValue.string(NewsroomProject.NAME))
                .add("arg3", TpValue.string("editor")).add("arg4", TpValue.string("x")));
            long root = opened.get("result").asLong();
            isTrue(root > 0, "the project's root");
            // Another client's command, on its own connection, runs for its own session.
            Command other = second.call(new Command(Protocol.EXECSTATIC)
                .add("sessionid", TpValue.int32(8)).add("projectid", TpValue.int64(0))
                .add("classname", TpValue.string("java.lang.System"))
                .add("methodname", TpValue.string("lineSeparator"))
                .add("signature", TpValue.string("")));
            equal("\n", other.get("result").value(), "the other client's answer");
            ProjectLogin login = ProjectLogin.of(NewsroomProject.ensure());
            isTrue(CallerSession.as(7, login::credentials) != null, "set for the sender's session");
            equal(null, CallerSession.as(8, login::credentials), "not for another session");
            equal(null, CallerSession.as(1, login::credentials), "nor for the bridge's own");
            bridge.table.release(root);
            for (ObjectTable.Row row : bridge.table.snapshot()) {
              isTrue(row.objectId != root, "released " + row.objectId);
            }
          } finally {
            SimulatedServer.reset();
          }
        }));
  }
}
