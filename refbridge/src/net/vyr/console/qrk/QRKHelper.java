package net.vyr.console.qrk;

import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import net.vyr.Tolvex.DbNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;
import net.vyr.Tolvex.commands.Commands;
import net.vyr.common.Instant;
import net.vyr.platform.PlatformManager;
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
      {"net.vyr.Tolvex.ServerNode", "18"},
      {"net.vyr.Tolvex.ref.Dependency", "6"}, {"net.vyr.Tolvex.UserAuthentification", "21"},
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

  /** A new command of the name (see {@link Commands}); null for a name the server does not know. */
  /** The root of the server's project, to be logged in to with the user's credentials. */
  public static net.vyr.Tolvex.ProjectNode getProject(String server, String project, String user,
      String password) throws net.vyr.Tolvex.CommandFailedException {
    net.vyr.Tolvex.Project found = net.vyr.Tolvex.Project.resolve(null, server, project, "");
    net.vyr.Tolvex.ProjectLogin.of(found).setCredentials(
        new net.vyr.Tolvex.UserAuthentification(user, password));
    return found.getRoot();
  }

  public static Command getCommandObject(String name) {
    return Commands.create(name);
  }

  // The command's parameters, as the client sets them: each value goes to the command, which
  // refuses a name it does not take or a value of another kind.

  public static void setNullValueViaSetter(Object command, String name) {
    ((Command) command).set(name, null);
  }

  public static void setBooleanValueViaSetter(Object command, String name, boolean value) {
    ((Command) command).set(name, value);
  }

  public static void invokeCommandSetStringMethod(Command command, String name, String value) {
    command.set(name, value);
  }

  public static void setIntegerValueViaSetter(Object command, String name, int value) {
    ((Command) command).set(name, value);
  }

  public static void setLongValueViaSetter(Object command, String name, long value) {
    ((Command) command).set(name, value);
  }

  public static void setTimeValueViaSetter(Object command, String name, long millis, int nanos) {
    ((Command) command).set(name, Instant.valueOf(millis, nanos));
  }

  public static void setObjectValueViaSetter(Object command, String name, Object value) {
    ((Command) command).set(name, value);
  }

  public static void setObjectArrayValueViaSetter(Object command, String name, List<?> values) {
    ((Command) command).set(name, values);
  }

  public static void setStringArrayValueViaSetter(Object command, String name, List<?> values) {
    ((Command) command).set(name, values);
  }

  public static void addParams(Object command, String name, List<?> values) {
    ((Command) command).add(name, values);
  }

  public static void setPolicyForCommand(Command command, String policy, String value) {
    command.setPolicy(policy, value);
  }

  public static void setLocalPathValueViaSetter(Object command, String name, String localPath) {
    ((Command) command).set(name, PlatformManager.fileFromLocalPath(localPath));
  }

  /** Whether the node is still in its project (a command may have deleted it). */
  public static boolean isValid(DbNode node) {
    return node != null && node.isAttached();
  }

  /** The simulated server is never out of date: it answers the flag as it came. */
  public static boolean updateIfNeeded(Node node, boolean flag) {
    return flag;
  }

  /** The address of the node's preview in that size. */
  public static String getPreviewURL(ResponseHandler handler, Node node, int width, int height) {
    String project = node.getProject() == null ? "" : node.getProject().getName();
    return "preview://" + project + "/" + node.getId() + "?width=" + width + "&height=" + height;
  }

  /** The value of a property written as text: the text itself. */
  public static Object toObject(String text) {
    return text;
  }

  // ---- the command's parameters read back (CommandGetters)

  public static boolean getBooleanValueViaGetter(Object command, String name) {
    return CommandGetters.getBoolean(command, name);
  }

  public static int getIntegerValueViaGetter(Object command, String name) {
    return CommandGetters.getInt(command, name);
  }

  public static long getLongValueViaGetter(Object command, String name) {
    return CommandGetters.getLong(command, name);
  }

  public static String getStringValueViaGetter(Object command, String name) {
    return CommandGetters.getString(command, name);
  }

  public static String getObjectStringValueViaGetter(Object command, String name) {
    return CommandGetters.getObjectString(command, name);
  }

  public static String getLocalPathViaGetter(Object command, String name) {
    return CommandGetters.getLocalPath(command, name);
  }

  public static Object[] getStringArrayValueViaGetter(Object command, String name) {
    return CommandGetters.getStringArray(command, name);
  }

  public static long getTimeValueViaGetter(Object command, String name) {
    return CommandGetters.getTime(command, name);
  }

  public static Object getObjectValueViaGetter(Object command, String name) {
    return CommandGetters.getObject(command, name);
  }

  public static Node getNodeValueViaGetter(Object command, String name) {
    return CommandGetters.getNode(command, name);
  }

  public static Object getNodeCollectionValueViaGetter(Object command, String name) {
    return CommandGetters.getNodeCollection(command, name);
  }

  public static net.vyr.Tolvex.PropertyKey getPropertyKeyValueViaGetter(Object command, String name) {
    return CommandGetters.getPropertyKey(command, name);
  }

  public static net.vyr.Tolvex.PropertyMap getPropertyMapValueViaGetter(Object command, String name) {
    return CommandGetters.getPropertyMap(command, name);
  }

  public static net.vyr.Tolvex.UserAuthentification getUserAuthValueViaGetter(Object command, String name) {
    return CommandGetters.getUserAuth(command, name);
  }

  public static Object getListValueViaGetter(Object command, String name) {
    return CommandGetters.getList(command, name);
  }

  // ---- streamed properties and local copies (net.vyr.Tolvex.StreamedProperties, LocalCopies)

  /** Copies the streamed property into the local file; false when the node has none of it. */
  public static boolean getStreamedPropertyToFile(DbNode node, String name, String localPath)
      throws java.io.IOException {
    return net.vyr.Tolvex.StreamedProperties.copyToFile(node, name, localPath);
  }

  public static void setStreamedPropertyFromFile(DbNode node, String name, String localPath)
      throws java.io.IOException {
    net.vyr.Tolvex.StreamedProperties.copyFromFile(node, name, localPath);
  }

  public static boolean existsLocalCopy(DbNode node) {
    return net.vyr.Tolvex.LocalCopies.exists(node);
  }

  public static long getLocalFileSize(net.vyr.Tolvex.VersionControlFileNode node)
      throws java.io.IOException {
    return net.vyr.Tolvex.LocalCopies.size(node);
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

  public static void removeFromWorkspace(
      int sessionId, net.vyr.Tolvex.WorkspaceNode workspace, QRKProjectNode project) {
    workspace.removeProject((net.vyr.Tolvex.Node) project);
  }

  /** Whether the server's activity is logged, and where, as the client last set it. */
  private static volatile String serverActivityLog = "";

  public static void logServerActivity(boolean enabled, String file) {
    serverActivityLog = enabled ? file : "";
  }

  public static String getServerActivityLog() {
    return serverActivityLog;
  }

  // ---- node collections, their walks and monikers

  public static net.vyr.Tolvex.collections.NodeCollection createNodeCollection(int sessionId,
      QRKHPPObjectInfoArray nodes) throws Exception {
    return NodeCollections.fromObjects(nodes);
  }

  public static net.vyr.Tolvex.collections.NodeCollection createNodeCollectionFromMonikers(
      int sessionId, QRKHPPVariantArrayObject monikers)
      throws net.vyr.Tolvex.MonikerNotFoundException {
    return NodeCollections.fromMonikers(monikers);
  }

  public static long[] nextIteratorElements(int sessionId, long projectId,
      net.vyr.Tolvex.collections.NodeIterator iterator, int count) {
    return NodeCollections.next(sessionId, projectId, iterator, count);
  }

  /** The flags have no meaning for the simulated server. */
  public static NodePropertiesResult nodeCollectionGetProperties(
      net.vyr.Tolvex.collections.NodeCollection collection, List<?> keys, boolean first,
      boolean second) {
    return NodeCollections.properties(collection.nodes(), keys);
  }

  public static NodePropertiesResult nodeCollectionGetNextProperties(int sessionId,
      long projectId, net.vyr.Tolvex.collections.NodeIterator cursor, int count, List<?> keys,
      boolean first, boolean second) {
    return NodeCollections.properties(cursor.next(count), keys);
  }

  /** The node of the moniker; the node, text and flag are the client's and change nothing. */
  public static net.vyr.Tolvex.Node resolveMoniker(int sessionId,
      net.vyr.Tolvex.ref.ObjectMoniker moniker, net.vyr.Tolvex.Node node, String text,
      boolean flag, net.vyr.Tolvex.UserAuthentification user)
      throws net.vyr.Tolvex.MonikerNotFoundException {
    return moniker.resolve();
  }
}
