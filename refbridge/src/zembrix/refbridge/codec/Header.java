package zembrix.refbridge.codec;

import java.nio.charset.StandardCharsets;

/** The message header: "VYRTP", version 2.0, and up to 31 numbered fields. */
public final class Header {
  static final byte[] MAGIC = "VYRTP".getBytes(StandardCharsets.US_ASCII);
  static final int MAJOR = 2;
  static final int MINOR = 0;
  static final int SLOTS = 32;
  public static final int CLASS_ID = 1;
  public static final int SEQUENCE = 2;

  private final TpValue[] slots = new TpValue[SLOTS];

  public void set(int slot, TpValue value) {
    slots[slot] = value;
  }

  public TpValue get(int slot) {
    return slots[slot];
  }

  TpValue[] slots() {
    return slots;
  }
}
