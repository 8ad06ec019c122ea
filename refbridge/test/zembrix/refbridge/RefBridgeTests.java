package zembrix.refbridge;

/** Runs the reference bridge's own tests; a case name filter may be given. */
public final class RefBridgeTests {
  private RefBridgeTests() {}

  public static void main(String[] args) {
    Check check = new Check();
    CodecTest.register(check);
    GatewayTest.register(check);
    SessionTest.register(check);
    LoginSessionTest.register(check);
    CheckinStorageTest.register(check);
    ReleaseHistoryTest.register(check);
    SimulatedServerTest.register(check);
    ProjectModelTest.register(check);
    ServerNetworkTest.register(check);
    TestHooksTest.register(check);
    System.exit(check.runAll(args));
  }
}
