package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;

import java.util.List;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.PropertyNotSetException;
import net.vyr.Tolvex.PropertyTypeException;
import net.vyr.Tolvex.TolvexUtilities;
import net.vyr.Tolvex.connection.PropertyList;
import net.vyr.common.Instant;

/** The simulated server's property keys, property lists and server times. */
final class SimulatedServerTest {
  private SimulatedServerTest() {}

  static void register(Check check) {
    check.add("property keys are equal by name and flags and derive part keys", () -> {
      PropertyKey key = PropertyKey.get("title", 17);
      equal(key, new PropertyKey("title"), "the default flags");
      isTrue(!key.equals(PropertyKey.get("title", 0)), "other flags");
      PropertyKey part = key.deriveKey(2, 9);
      equal("title[2]", part.getPropertyName(), "part name");
      equal(9, part.getFlags(), "part flags");
    });
    check.add("property lists read typed values, apply defaults and refuse what is missing", () -> {
      PropertyList list = new PropertyList();
      PropertyKey flag = PropertyKey.get("flag", 17);
      PropertyKey absent = PropertyKey.get("absent", 17);
      list.put(flag, true);
      list.put(PropertyKey.get("count", 17), 5L);
      list.put(PropertyKey.get("name", 17), "n");
      isTrue(list.getBoolean(flag), "stored boolean");
      equal(5L, list.getLong(PropertyKey.get("count", 17)), "stored long");
      equal("n", list.getString(PropertyKey.get("name", 17), "d"), "stored string over default");
      equal("d", list.getString(absent, "d"), "default string");
      isTrue(list.getBoolean(absent, true), "default boolean");
      equal(7L, list.getLong(absent, 7L), "default long");
      equal(null, list.getObject(absent, null), "default object");
      raises(PropertyNotSetException.class, () -> list.getBoolean(absent), "missing boolean");
      raises(PropertyNotSetException.class, () -> list.getObject(absent), "missing object");
      raises(PropertyTypeException.class, () -> list.getString(flag), "boolean read as string");
      equal(List.of(flag, PropertyKey.get("count", 17), PropertyKey.get("name", 17)),
          List.copyOf(list.keySet()), "keys in the order they were put");
      raises(IllegalArgumentException.class, () -> new PropertyList(-1), "negative capacity");
    });
    check.add("server times are ISO-8601 in UTC with nanoseconds, read back as they were", () -> {
      Instant time = Instant.valueOf(1772705730123L, 456);
      String text = TolvexUtilities.toServerTime(time);
      equal("2026-03-05T10:15:30.123000456Z", text, "text");
      equal(time, TolvexUtilities.fromServerTime(text), "read back");
      equal(Instant.valueOf(1772705730000L, 0),
          TolvexUtilities.fromServerTime("2026-03-05T10:15:30Z"), "whole seconds");
      equal(null, TolvexUtilities.fromServerTime(""), "no time");
      raises(IllegalArgumentException.class, () -> TolvexUtilities.fromServerTime("yesterday"),
          "not a time");
      raises(IllegalArgumentException.class,
          () -> TolvexUtilities.toServerTime(Instant.valueOf(0, 1_000_000)), "a whole millisecond");
    });
  }
}
