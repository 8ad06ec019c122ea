package zembrix.refbridge.codec;

/** The 20-byte object reference of the HPP bodies: session, project and object id. */
public record ObjectRef(int sessionId, long projectId, long objectId) {
  @Override
  public String toString() {
    return sessionId + "/" + projectId + "/" + objectId;
  }
}
