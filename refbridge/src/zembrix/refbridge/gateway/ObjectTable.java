package zembrix.refbridge.gateway;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicLongArray;
import net.vyr.console.qrk.InvalidObjectIdException;

/**
 * The objects the client holds: object id, project id, session id, reference count and the
 * object itself. An object handed out again keeps its id and counts one more reference; a row
 * goes when its count reaches 0. Ids are never reused while the bridge runs (a restart begins
 * them again). For every id the
 * table also records how many references it gave out and how many releases arrived (also those
 * for an id no longer held), so that a test can check each object was released exactly as often
 * as it was handed out.
 *
 * <p>Every command looks objects up here, so the table takes no lock of its own: the maps are
 * concurrent, and a row's count changes under that row's monitor alone. A row whose count
 * reached 0 is dead: a hand-out that finds it makes a new row (with a new id) instead.
 */
public final class ObjectTable {
  private static final ObjectTable INSTANCE = new ObjectTable();

  /** One row of the table. */
  public static final class Row {
    public final long objectId;
    public final long projectId;
    public final int sessionId;
    public final Object object;
    /** Changed under the row's monitor. */
    private volatile long refCount;
    private boolean dead;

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

  /** An object as a key by identity, as the client holds objects, not equal values. */
  private static final class Identity {
    final Object object;

    Identity(Object object) {
      this.object = object;
    }

    @Override
    public boolean equals(Object other) {
      return other instanceof Identity identity && identity.object == object;
    }

    @Override
    public int hashCode() {
      return System.identityHashCode(object);
    }
  }

  private final Map<Long, Row> byId = new ConcurrentHashMap<>();
  private final ConcurrentHashMap<Identity, Row> byObject = new ConcurrentHashMap<>();
  /** Per object id: references handed out [0], releases received [1]. */
  private final Map<Long, AtomicLongArray> history = new ConcurrentHashMap<>();
  private final AtomicLong nextId = new AtomicLong(1);
  /**
   * Per object id, the references handed out in answers sent in a packet class a script chose:
   * a client that refuses such an answer never learns them and cannot release them.
   */
  private final Map<Long, AtomicLong> inScriptedPackets = new ConcurrentHashMap<>();
  private final ThreadLocal<Boolean> answeringInScriptedPacket =
      ThreadLocal.withInitial(() -> false);
  /** Threads answering in a scripted packet class now; while none, hand-outs ask no thread. */
  private final AtomicInteger scriptedAnswers = new AtomicInteger();

  /** The process's table: the simulated server classes reach the bridge's objects through it. */
  public static ObjectTable instance() {
    return INSTANCE;
  }

  /** The row of the object, counting one more reference; a new row for an object not held. */
  public Row handOut(Object object, long projectId, int sessionId) {
    Identity key = new Identity(object);
    while (true) {
      Row row = byObject.computeIfAbsent(key, k -> newRow(object, projectId, sessionId));
      synchronized (row) {
        if (row.dead) {
          continue;  // released to 0 meanwhile: its removal is done, the next look makes anew
        }
        row.refCount++;
      }
      historyOf(row.objectId).incrementAndGet(0);
      if (scriptedAnswers.get() > 0 && answeringInScriptedPacket.get()) {
        inScriptedPackets.computeIfAbsent(row.objectId, id -> new AtomicLong()).incrementAndGet();
      }
      return row;
    }
  }

  /** While on, this thread's hand-outs are counted as made in an answer of a scripted class. */
  public void answeringInScriptedPacket(boolean on) {
    if (on != answeringInScriptedPacket.get()) {
      answeringInScriptedPacket.set(on);
      scriptedAnswers.addAndGet(on ? 1 : -1);
    }
  }

  /** Per id, in id order: "objectId references" handed out in answers of a scripted class. */
  public List<String> inScriptedPackets() {
    List<String> lines = new ArrayList<>();
    new TreeMap<>(inScriptedPackets).forEach((id, count) -> lines.add(id + " " + count.get()));
    return lines;
  }

  /** Called once per new row, inside the map's update for that object. */
  private Row newRow(Object object, long projectId, int sessionId) {
    long project = projectId;
    if (project == 0 && object instanceof ProjectScoped scoped) {
      project = scoped.projectId();
    }
    Row row = new Row(nextId.getAndIncrement(), project, sessionId, object);
    byId.put(row.objectId, row);
    return row;
  }

  /** The object's id while the table holds it, else 0. */
  public long idOf(Object object) {
    Row row = byObject.get(new Identity(object));
    return row == null ? 0 : row.objectId;
  }

  public Row row(long objectId) throws InvalidObjectIdException {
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

  public long addRef(long objectId) throws InvalidObjectIdException {
    while (true) {
      Row row = row(objectId);
      long count;
      synchronized (row) {
        if (row.dead) {
          continue;  // gone meanwhile: the next look fails as for any id not held
        }
        count = ++row.refCount;
      }
      historyOf(objectId).incrementAndGet(0);
      return count;
    }
  }

  /** Drops one reference; the count left, or -1 when the id is not held. */
  public long release(long objectId) {
    historyOf(objectId).incrementAndGet(1);
    Row row = byId.get(objectId);
    if (row == null) {
      return -1;
    }
    synchronized (row) {
      if (row.dead) {
        return -1;
      }
      if (--row.refCount > 0) {
        return row.refCount;
      }
      row.dead = true;
      byId.remove(objectId, row);
      byObject.remove(new Identity(row.object), row);
      return 0;
    }
  }

  /** Per id, in id order: "objectId handedOut released". */
  public List<String> releaseHistory() {
    List<String> lines = new ArrayList<>();
    for (Map.Entry<Long, AtomicLongArray> entry : new TreeMap<>(history).entrySet()) {
      lines.add(entry.getKey() + " " + entry.getValue().get(0) + " " + entry.getValue().get(1));
    }
    return lines;
  }

  /** Forgets the history; the objects stay. */
  public void clearHistory() {
    history.clear();
    inScriptedPackets.clear();
  }

  /**
   * Empty, numbering from the start again, as in a new process. The caller keeps every command
   * out meanwhile (the bridge's acting lock).
   */
  public void restart() {
    for (Row row : byId.values()) {
      synchronized (row) {
        row.dead = true;
      }
    }
    byId.clear();
    byObject.clear();
    history.clear();
    inScriptedPackets.clear();
    nextId.set(1);
  }

  private AtomicLongArray historyOf(long objectId) {
    return history.computeIfAbsent(objectId, id -> new AtomicLongArray(2));
  }

  public List<Row> snapshot() {
    List<Row> rows = new ArrayList<>(byId.values());
    rows.sort((a, b) -> Long.compare(a.objectId, b.objectId));
    return rows;
  }
}
