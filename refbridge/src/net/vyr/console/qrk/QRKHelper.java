package net.vyr.console.qrk;

import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import net.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;
import zembrix.refbridge.codec.ObjectRef;
import zembrix.refbridge.gateway.ObjectTable;

/** The bridge's helper calls that the client makes on objects by their ids. */
public final class QRKHelper {
  private QRKHelper() {}

  /** Value type codes of the client, by the Java class an object is, most specific first. */
  private static final String[][] TYPE_CODES = {
      {"net.vyr.Tolvex.ProjectNode", "15"}, {"net.vyr.Tolvex.ref.ObjectMoniker", "14"},
      {"net.vyr.Tolvex.ServerNode", "18"}, {"net.vyr.Tolvex.UserAuthentification", "21"},
      {"net.vyr.Tolvex.collections.NodeCollection", "11"},
      {"net.vyr.Tolvex.collections.NodeGenerator", "12"}, {"net.vyr.Tolvex.Node", "5"},
      {"net.vyr.Tolvex.PropertyKey", "16"}, {"net.vyr.Tolvex.PropertyMap", "17"},
      {"net.vyr.common.Instant", "9"}, {"java.lang.String", "19"},
      {"java.lang.Boolean", "2"}, {"java.lang.Integer", "3"}, {"java.lang.Long", "4"},
      {"[Ljava.lang.String;", "20"}};
  private static final int BASE_OBJECT = 10;

  /** The shutdown timeout of each session, as the client set it; 0 until set. */
  private static final Map<Integer, Long> SHUTDOWN_TIMEOUTS = new ConcurrentHashMap<>();

  /** The client's value type code of the object. */
  public static int getObjectTypeId(int sessionId, long projectId, long objectId)
      throws InvalidObjectIdException {
    Object object = ObjectTable.instance().get(objectId);
    for (String[] row : TYPE_CODES) {
      try {
        if (Class.forName(row[0]).isInstance(object)) {
          return Integer.parseInt(row[1]);
        }
      } catch (ClassNotFoundException e) {
        // a server class not simulated: the object cannot be one
      }
    }
    return BASE_OBJECT;
  }

  /** The names of the object's classes and interfaces, most specific first, joined by ";". */
  public static String getClassHierarchy(int sessionId, long projectId, long objectId)
      throws InvalidObjectIdException {
    Set<String> names = new LinkedHashSet<>();
    for (Class<?> c = ObjectTable.instance().get(objectId).getClass(); c != null;
        c = c.getSuperclass()) {
      names.add(c.getName());
      addInterfaces(c, names);
    }
    return String.join(";", names);
  }

  private static void addInterfaces(Class<?> c, Set<String> names) {
    for (Class<?> i : c.getInterfaces()) {
      names.add(i.getName());
      addInterfaces(i, names);
    }
  }

  /** Drops one reference of each listed object; the number of objects the bridge held. */
  public static int bulkRelease(QRKHPPObjectInfoArray infos) {
    int released = 0;
    for (ObjectRef ref : infos.getInfos()) {
      if (ObjectTable.instance().release(ref.objectId()) >= 0) {
        released++;
      }
    }
    return released;
  }

  public static long getShutdownTimeout(int sessionId) {
    return SHUTDOWN_TIMEOUTS.getOrDefault(sessionId, 0L);
  }

  public static void setShutdownTimeout(int sessionId, long timeout) {
    SHUTDOWN_TIMEOUTS.put(sessionId, timeout);
  }

  public static List<Object> variantArrayToJavaList(QRKHPPVariantArrayObject array) {
    return new ArrayList<>(array.getValues());
  }

  public static QRKHPPVariantArrayObject javaListToVariantArray(List<?> list) {
    return new QRKHPPVariantArrayObject(new ArrayList<>(list));
  }

  /** The form the client calls: its session id, then the list. */
  public static QRKHPPVariantArrayObject javaListToVariantArray(int sessionId, List<?> list) {
    return javaListToVariantArray(list);
  }

  /** The JavaBean property of the object: its public getter "get" or "is" + name; null if none. */
  public static Object getBeanProp(Object object, String name) throws Exception {
    String suffix = capitalized(name);
    for (String prefix : new String[] {"get", "is"}) {
      try {
        return object.getClass().getMethod(prefix + suffix).invoke(object);
      } catch (NoSuchMethodException e) {
        // try the next form
      }
    }
    return null;
  }

  /** Sets the JavaBean property through its public one-argument setter that takes the value. */
  public static void setBeanProp(Object object, String name, Object value) throws Exception {
    String setter = "set" + capitalized(name);
    for (java.lang.reflect.Method m : object.getClass().getMethods()) {
      if (m.getName().equals(setter) && m.getParameterCount() == 1
          && (value == null || boxed(m.getParameterTypes()[0]).isInstance(value))) {
        m.invoke(object, value);
        return;
      }
    }
    throw new NoSuchMethodException(setter);
  }

  private static String capitalized(String name) {
    return name.isEmpty() ? name : Character.toUpperCase(name.charAt(0)) + name.substring(1);
  }

  private static Class<?> boxed(Class<?> type) {
    if (type == boolean.class) {
      return Boolean.class;
    }
    if (type == int.class) {
      return Integer.class;
    }
    if (type == long.class) {
      return Long.class;
    }
    return type;
  }

  /** The simulated server keeps no structure cache: there is nothing to drop. */
  public static void flushChildrenFromStructureCache(net.vyr.Tolvex.Node node) {}

  /** A new command object of the command's name; an older bridge lacks some of them. */
  public static net.vyr.Tolvex.commands.Command getCommandObject(String name)
      throws net.vyr.Tolvex.CommandFailedException {
    if (name.equals("QRKIsSupportedQRKVersion")) {
      return new net.vyr.console.qrk.commands.QRKIsSupportedQRKVersion();
    }
    throw new net.vyr.Tolvex.CommandFailedException("no command " + name);
  }

  public static void invokeCommandSetStringMethod(
      net.vyr.Tolvex.commands.Command command, String name, String value) {
    command.setString(name, value);
  }

  /** The server that answers to the name and lets the user in; null when none does. */
  public static net.vyr.Tolvex.ServerNode findServer(
      String name, net.vyr.Tolvex.UserAuthentification user) {
    return net.vyr.Tolvex.ServerNode.find(name, user);
  }

  /** The workspace of each session, made on first request. */
  private static final Map<Integer, net.vyr.Tolvex.WorkspaceNode> WORKSPACES =
      new ConcurrentHashMap<>();

  public static net.vyr.Tolvex.WorkspaceNode getWorkspaceNode(int sessionId) {
    return WORKSPACES.computeIfAbsent(sessionId, id -> new net.vyr.Tolvex.WorkspaceNode());
  }

  /** Whether the server's activity is logged, and where, as the client last set it. */
  private static volatile String serverActivityLog = "";

  public static void logServerActivity(boolean enabled, String file) {
    serverActivityLog = enabled ? file : "";
  }

  public static String getServerActivityLog() {
    return serverActivityLog;
  }
}
