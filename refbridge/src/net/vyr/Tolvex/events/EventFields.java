package net.vyr.Tolvex.events;

import java.util.HashMap;
import java.util.Map;

/** The fields of a simulated event, given as "key=value" pairs joined by ";". */
final class EventFields {
  private final Map<String, String> fields = new HashMap<>();

  EventFields(String text) {
    for (String pair : text.split(";")) {
      int eq = pair.indexOf('=');
      if (eq > 0) {
        fields.put(pair.substring(0, eq), pair.substring(eq + 1));
      }
    }
  }

  String text(String key) {
    return fields.get(key);
  }

  int integer(String key) {
    String value = fields.get(key);
    return value == null ? 0 : Integer.parseInt(value);
  }

  long number(String key) {
    String value = fields.get(key);
    return value == null ? 0 : Long.parseLong(value);
  }

  String[] list(String key) {
    String value = fields.get(key);
    return value == null || value.isEmpty() ? new String[0] : value.split(",");
  }
}
