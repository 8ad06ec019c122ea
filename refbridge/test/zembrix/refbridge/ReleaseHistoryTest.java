package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;

import zembrix.refbridge.gateway.ObjectTable;

/** The object table's record of the references it handed out and the releases it received. */
final class ReleaseHistoryTest {
  private ReleaseHistoryTest() {}

  static String historyOf(ObjectTable table, long objectId) {
    for (String line : table.releaseHistory()) {
      if (line.startsWith(objectId + " ")) {
        return line;
      }
    }
    return null;
  }

  static void register(Check check) {
    check.add("every reference handed out and every release is counted, also past the row", () -> {
      ObjectTable table = ObjectTable.instance();
      Object object = new Object();
      long id = table.handOut(object, 0, 3).objectId;
      table.handOut(object, 0, 3);
      table.addRef(id);
      equal(id + " 3 0", historyOf(table, id), "handed out three times");
      equal(2L, table.release(id), "first release");
      table.release(id);
      equal(0L, table.release(id), "last release");
      equal(-1L, table.release(id), "a release of an id no longer held");
      equal(id + " 3 4", historyOf(table, id), "one release too many shows");
      table.clearHistory();
      equal(null, historyOf(table, id), "forgotten");
    });
  }
}
