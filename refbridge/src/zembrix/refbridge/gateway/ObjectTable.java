package zembrix.refbridge.gateway;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import net.vyr.console.qrk.InvalidObjectIdException;

/**
 * The objects the client holds: object id, project id, session id, reference count and the
 * object itself. An object handed out again keeps its id and counts one more reference; a row
 * goes when its count reaches 0. Ids are never reused while the bridge runs (a restart begins
 * them again). For every id the
 * table also records how many references it gave out and how many releases arrived (also those
 * for an id no longer held), so that a test can check each object was released exactly as often
 * as it was handed out.
 */
public final class ObjectTable {
  private static final ObjectTable INSTANCE = new ObjectTable();

  /** One row of the table. */
  public static final class Row {
    public final long objectId;
    public final long projectId;
    public final int sessionId;
    public final Object object;
    long refCount;

    Row(long objectId, long projectId, int sessionId, Object object) {
      this.objectId = objectId;
      this.projectId = projectId;
      this.sessionId = sessionId;
      this.object = object;
    }

    public long refCount() {
      return refCount;
    }
  }

  private final Map<Long, Row> byId = new HashMap<>();
  private final IdentityHashMap<Object, Row> byObject = new IdentityHashMap<>();
  /** Per object id: references handed out, releases received. */
  private final Map<Long, long[]> history = new TreeMap<>();
  private long nextId = 1;
  /**
   * Per object id, the references handed out in answers sent in a packet class a script chose:
   * a client that refuses such an answer never learns them and cannot release them.
   */
  private final Map<Long, long[]> inScriptedPackets = new TreeMap<>();
  private final ThreadLocal<Boolean> answeringInScriptedPacket =
      ThreadLocal.withInitial(() -> false);

  /** The process's table: the simulated server classes reach the bridge's objects through it. */
  public static ObjectTable instance() {
    return INSTANCE;
  }

  /** The row of the object, counting one more reference; a new row for an object not held. */
  public synchronized Row handOut(Object object, long projectId, int sessionId) {
    Row row = byObject.get(object);
    if (row == null) {
      if (projectId == 0 && object instanceof ProjectScoped scoped) {
        projectId = scoped.projectId();
      }
      row = new Row(nextId++, projectId, sessionId, object);
      byId.put(row.objectId, row);
      byObject.put(object, row);
    }
    row.refCount++;
    historyOf(row.objectId)[0]++;
    if (answeringInScriptedPacket.get()) {
      inScriptedPackets.computeIfAbsent(row.objectId, id -> new long[1])[0]++;
    }
    return row;
  }

  /** While on, this thread's hand-outs are counted as made in an answer of a scripted class. */
  public void answeringInScriptedPacket(boolean on) {
    answeringInScriptedPacket.set(on);
  }

  /** Per id: "objectId references" handed out in answers of a scripted packet class. */
  public synchronized List<String> inScriptedPackets() {
    List<String> lines = new ArrayList<>();
    inScriptedPackets.forEach((id, count) -> lines.add(id + " " + count[0]));
    return lines;
  }

  /** The object's id while the table holds it, else 0. */
  public synchronized long idOf(Object object) {
    Row row = byObject.get(object);
    return row == null ? 0 : row.objectId;
  }

  public synchronized Row row(long objectId) throws InvalidObjectIdException {
    Row row = byId.get(objectId);
    if (row == null) {
      // A project id in the place of the object id means the project itself.
      Object project = ProjectScoped.target(objectId);
      if (project != null) {
        return new Row(objectId, objectId, 0, project);
      }
      throw new InvalidObjectIdException("no object with id " + objectId);
    }
    return row;
  }

  public Object get(long objectId) throws InvalidObjectIdException {
    return row(objectId).object;
  }

  public synchronized long addRef(long objectId) throws InvalidObjectIdException {
    Row row = row(objectId);
    historyOf(objectId)[0]++;
    return ++row.refCount;
  }

  /** Drops one reference; the count left, or -1 when the id is not held. */
  public synchronized long release(long objectId) {
    historyOf(objectId)[1]++;
    Row row = byId.get(objectId);
    if (row == null) {
      return -1;
    }
    if (--row.refCount <= 0) {
      byId.remove(objectId);
      byObject.remove(row.object);
      return 0;
    }
    return row.refCount;
  }

  /** Per id, in id order: "objectId handedOut released". */
  public synchronized List<String> releaseHistory() {
    List<String> lines = new ArrayList<>();
    for (Map.Entry<Long, long[]> entry : history.entrySet()) {
      lines.add(entry.getKey() + " " + entry.getValue()[0] + " " + entry.getValue()[1]);
    }
    return lines;
  }

  /** Forgets the history; the objects stay. */
  public synchronized void clearHistory() {
    history.clear();
    inScriptedPackets.clear();
  }

  /** Empty, numbering from the start again, as in a new process. */
  public synchronized void restart() {
    byId.clear();
    byObject.clear();
    history.clear();
    inScriptedPackets.clear();
    nextId = 1;
  }

  private long[] historyOf(long objectId) {
    return history.computeIfAbsent(objectId, id -> new long[2]);
  }

  public synchronized List<Row> snapshot() {
    List<Row> rows = new ArrayList<>(byId.values());
    rows.sort((a, b) -> Long.compare(a.objectId, b.objectId));
    return rows;
  }
}
