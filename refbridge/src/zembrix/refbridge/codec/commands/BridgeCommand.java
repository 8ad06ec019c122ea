package zembrix.refbridge.codec.commands;

import java.util.ArrayList;
import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;

/**
 * One bridge command as it arrived: its fields taken from the parameters by name, and what it
 * does. A value command answers the parameters that follow "sessionid"; a one-way command
 * answers nothing.
 */
public abstract class BridgeCommand {
  protected final Command record;

  protected BridgeCommand(Command record) {
    this.record = record;
  }

  public boolean isOneWay() {
    return false;
  }

  /** The answer's parameters after "sessionid"; throws what the call threw. */
  public abstract List<Param> execute(BridgeContext context) throws Throwable;

  protected static List<Param> none() {
    return new ArrayList<>(1);
  }

  protected static List<Param> of(String name, TpValue value) {
    List<Param> params = new ArrayList<>(1);
    params.add(new Param(name, value));
    return params;
  }

  protected TpValue required(String name) {
    TpValue v = record.get(name);
    if (v == null) {
      throw new IllegalArgumentException(record.name + " without the parameter \"" + name + "\"");
    }
    return v;
  }

  protected long int64(String name) {
    TpValue v = required(name);
    if (!v.isInteger()) {
      throw new IllegalArgumentException("\"" + name + "\" is not an integer: " + v);
    }
    return v.asLong();
  }

  protected int int32(String name) {
    return (int) int64(name);
  }

  protected String text(String name) {
    TpValue v = required(name);
    if (v.type() != TpValue.STRING) {
      throw new IllegalArgumentException("\"" + name + "\" is not a string: " + v);
    }
    return v.asString();
  }

  /** The call arguments "arg1" onwards, in wire order. */
  protected List<TpValue> arguments() {
    List<TpValue> args = new ArrayList<>();
    for (Param p : record.params) {
      if (p.name().startsWith("arg")) {
        args.add(p.value());
      }
    }
    return args;
  }
}
