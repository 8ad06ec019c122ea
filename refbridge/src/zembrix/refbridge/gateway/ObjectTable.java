package zembrix.refbridge.gateway;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import net.vyr.console.qrk.InvalidObjectIdException;

/**
 * The objects the client holds: object id, project id, session id, reference count and the
 * object itself. An object handed out again keeps its id and counts one more reference; a row
 * goes when its count reaches 0. Ids are never reused while the bridge runs.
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
  private long nextId = 1;

  /** The process's table: the simulated server classes reach the bridge's objects through it. */
  public static ObjectTable instance() {
    return INSTANCE;
  }

  /** The row of the object, counting one more reference; a new row for an object not held. */
  public synchronized Row handOut(Object object, long projectId, int sessionId) {
    Row row = byObject.get(object);
    if (row == null) {
      row = new Row(nextId++, projectId, sessionId, object);
      byId.put(row.objectId, row);
      byObject.put(object, row);
    }
    row.refCount++;
    return row;
  }

  public synchronized Row row(long objectId) throws InvalidObjectIdException {
    Row row = byId.get(objectId);
    if (row == null) {
      throw new InvalidObjectIdException("no object with id " + objectId);
    }
    return row;
  }

  public Object get(long objectId) throws InvalidObjectIdException {
    return row(objectId).object;
  }

  public synchronized long addRef(long objectId) throws InvalidObjectIdException {
    Row row = row(objectId);
    return ++row.refCount;
  }

  /** Drops one reference; the count left, or -1 when the id is not held. */
  public synchronized long release(long objectId) {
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

  public synchronized List<Row> snapshot() {
    List<Row> rows = new ArrayList<>(byId.values());
    rows.sort((a, b) -> Long.compare(a.objectId, b.objectId));
    return rows;
  }
}
