package zembrix.refbridge.codec;

import java.util.ArrayList;
import java.util.List;

/**
 * One command record with its parameters in wire order; the response form adds success, two
 * texts and a code. "execstream" also carries the raw block that followed it.
 */
public final class Command {
  public String name = "UNDEF";
  public int value;
  public boolean responseForm;
  public boolean success;
  public String text1 = "";
  public String text2 = "";
  public int code;
  public final List<Param> params = new ArrayList<>();
  public byte[] data;

  public Command() {}

  public Command(String name) {
    this.name = TpInput.cut(name);
  }

  public Command add(String paramName, TpValue v) {
    params.add(new Param(paramName, v));
    return this;
  }

  /** The value of the first parameter of that name, or null. */
  public TpValue get(String paramName) {
    for (Param p : params) {
      if (p.name().equals(paramName)) {
        return p.value();
      }
    }
    return null;
  }
}
