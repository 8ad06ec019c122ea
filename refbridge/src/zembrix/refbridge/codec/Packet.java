package zembrix.refbridge.codec;

/**
 * A packet body: the class id (from the header), the command count, and for the
 * command-response form its status, two texts and code.
 */
public final class Packet {
  static final byte[] MARKER = {'T', 'K', 1, 0};

  public final long classId;
  public long sequence;
  public int commandCount = 1;
  public short status = -1;
  public String text1 = "";
  public String text2 = "";
  public int code;

  public Packet(long classId) {
    this.classId = classId;
  }
}
