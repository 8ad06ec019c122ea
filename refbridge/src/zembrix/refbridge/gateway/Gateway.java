package zembrix.refbridge.gateway;

import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.IntSupplier;
import zembrix.refbridge.codec.TpValue;

/**
 * Reflection over real Java objects: methods and constructors resolved by name and argument
 * signature, fields by name, arguments converted from their TP values by the signature's letters.
 * What the invoked code throws is thrown on unwrapped, so the client sees the server's exception.
 */
public final class Gateway {
  /** A call's answer: the value and the Java type its method or field declares. */
  public record Result(Class<?> declared, Object value) {}

  private final ObjectTable table;
  private final ValueConverter values;
  private final ClassLoader loader = Gateway.class.getClassLoader();
  /** Methods already resolved, by class, name, signature and kind of call. */
  private final Map<MethodKey, Method> methods = new ConcurrentHashMap<>();

  private record MethodKey(Class<?> cls, String name, String signature, boolean isStatic) {}

  public Gateway(ObjectTable table, IntSupplier session) {
    this.table = table;
    this.values = new ValueConverter(table, session);
  }

  public ObjectTable table() {
    return table;
  }

  public ValueConverter values() {
    return values;
  }

  public Class<?> loadClass(String name) throws ClassNotFoundException {
    return Class.forName(name, true, loader);
  }

  public Result callMethod(long objectId, String name, String signature, List<TpValue> args)
      throws Throwable {
    Object target = table.get(objectId);
    List<Signature.Entry> entries = Signature.parse(signature, loader);
    Method method = resolve(target.getClass(), name, signature, entries, false);
    return new Result(method.getReturnType(), invoke(method, target, convert(entries, args)));
  }

  public Result callStatic(String className, String name, String signature, List<TpValue> args)
      throws Throwable {
    Class<?> cls = loadClass(className);
    List<Signature.Entry> entries = Signature.parse(signature, loader);
    Method method = resolve(cls, name, signature, entries, true);
    return new Result(method.getReturnType(), invoke(method, null, convert(entries, args)));
  }

  /** A streamed write: the block goes to the object's method that takes a byte[]. */
  public void callWithBytes(long objectId, String name, byte[] data) throws Throwable {
    Object target = table.get(objectId);
    List<Signature.Entry> entries = List.of(new Signature.Entry('[', byte[].class));
    invoke(findMethod(target.getClass(), name, entries, false), target, new Object[] {data});
  }

  public Object newObject(String className, String signature, List<TpValue> args)
      throws Throwable {
    Class<?> cls = loadClass(className);
    List<Signature.Entry> entries = Signature.parse(signature, loader);
    Method resolver = resolver(cls, types(entries));
    if (resolver != null) {
      return invoke(resolver, null, convert(entries, args));
    }
    Constructor<?> ctor = cls.getConstructor(types(entries));
    try {
      return ctor.newInstance(convert(entries, args));
    } catch (InvocationTargetException e) {
      throw e.getCause();
    }
  }

  /**
   * A class whose objects the server already holds (a project, its root node) names them through
   * a public static "resolve" with the constructor's parameters that returns one of its own:
   * "newobject" then answers that object instead of a new one.
   */
  private static Method resolver(Class<?> cls, Class<?>[] types) {
    try {
      Method method = cls.getMethod("resolve", types);
      return Modifier.isStatic(method.getModifiers()) && cls.isAssignableFrom(method.getReturnType())
          ? method : null;
    } catch (NoSuchMethodException e) {
      return null;
    }
  }

  public boolean instanceOf(long objectId, String className) throws Exception {
    return loadClass(className).isInstance(table.get(objectId));
  }

  public Result getField(long objectId, String fieldName) throws Exception {
    Object target = table.get(objectId);
    Field field = target.getClass().getField(fieldName);
    return new Result(field.getType(), field.get(target));
  }

  public Result getStatic(String className, String fieldName) throws Exception {
    Field field = staticField(className, fieldName);
    return new Result(field.getType(), field.get(null));
  }

  public void setField(long objectId, String fieldName, TpValue value) throws Exception {
    Object target = table.get(objectId);
    Field field = target.getClass().getField(fieldName);
    field.set(target, values.toJava(value, field.getType(), !isPlain(field.getType())));
  }

  public void setStatic(String className, String fieldName, TpValue value) throws Exception {
    Field field = staticField(className, fieldName);
    field.set(null, values.toJava(value, field.getType(), !isPlain(field.getType())));
  }

  private Field staticField(String className, String fieldName) throws Exception {
    Field field = loadClass(className).getField(fieldName);
    if (!Modifier.isStatic(field.getModifiers())) {
      throw new NoSuchFieldException(className + "." + fieldName + " is not static");
    }
    return field;
  }

  /** Primitive and String fields take their value as it travels; others take an object. */
  private static boolean isPlain(Class<?> type) {
    return type.isPrimitive() || type == String.class;
  }

  private Object[] convert(List<Signature.Entry> entries, List<TpValue> args) throws Exception {
    if (entries.size() != args.size()) {
      throw new IllegalArgumentException(
          args.size() + " arguments for a signature of " + entries.size());
    }
    Object[] converted = new Object[args.size()];
    for (int i = 0; i < converted.length; i++) {
      Signature.Entry entry = entries.get(i);
      converted[i] = values.toJava(args.get(i), entry.type(), entry.isObject());
    }
    return converted;
  }

  private static Class<?>[] types(List<Signature.Entry> entries) {
    Class<?>[] types = new Class<?>[entries.size()];
    for (int i = 0; i < types.length; i++) {
      types[i] = entries.get(i).type();
    }
    return types;
  }

  private static Object invoke(Method method, Object target, Object[] args) throws Throwable {
    try {
      return method.invoke(target, args);
    } catch (InvocationTargetException e) {
      throw e.getCause();
    }
  }

  private Method resolve(Class<?> cls, String name, String signature,
      List<Signature.Entry> entries, boolean wantStatic) throws NoSuchMethodException {
    MethodKey key = new MethodKey(cls, name, signature, wantStatic);
    Method method = methods.get(key);
    if (method == null) {
      method = findMethod(cls, name, entries, wantStatic);
      methods.put(key, method);
    }
    return method;
  }

  /**
   * The method of that name and parameter types, taken from a public class or interface of the
   * object's hierarchy, so that public methods of hidden classes (an ArrayList's iterator) can
   * be called; failing an exact match, the one method of that name whose parameters accept the
   * signature's types.
   */
  static Method findMethod(Class<?> cls, String name, List<Signature.Entry> entries,
      boolean wantStatic) throws NoSuchMethodException {
    Class<?>[] types = types(entries);
    for (Class<?> candidate : publicHierarchy(cls)) {
      try {
        Method m = candidate.getMethod(name, types);
        if (Modifier.isStatic(m.getModifiers()) == wantStatic) {
          return m;
        }
      } catch (NoSuchMethodException e) {
        // try the next public type
      }
    }
    List<Method> fits = new ArrayList<>();
    for (Class<?> candidate : publicHierarchy(cls)) {
      for (Method m : candidate.getMethods()) {
        if (m.getName().equals(name) && Modifier.isStatic(m.getModifiers()) == wantStatic
            && accepts(m.getParameterTypes(), types) && !fits.contains(m)) {
          fits.add(m);
        }
      }
      if (!fits.isEmpty()) {
        break;
      }
    }
    if (fits.size() == 1) {
      return fits.get(0);
    }
    StringBuilder wanted = new StringBuilder(cls.getName()).append('.').append(name).append('(');
    for (int i = 0; i < types.length; i++) {
      wanted.append(i == 0 ? "" : ", ").append(types[i].getName());
    }
    throw new NoSuchMethodException(wanted.append(')').toString());
  }

  private static boolean accepts(Class<?>[] params, Class<?>[] given) {
    if (params.length != given.length) {
      return false;
    }
    for (int i = 0; i < params.length; i++) {
      if (!params[i].isAssignableFrom(given[i])) {
        return false;
      }
    }
    return true;
  }

  /** The class and its supertypes that code outside their package may call through. */
  private static Set<Class<?>> publicHierarchy(Class<?> cls) {
    Set<Class<?>> callable = new LinkedHashSet<>();
    Set<Class<?>> visited = new LinkedHashSet<>();
    Deque<Class<?>> todo = new ArrayDeque<>();
    todo.add(cls);
    while (!todo.isEmpty()) {
      Class<?> c = todo.poll();
      if (!visited.add(c)) {
        continue;
      }
      if (Modifier.isPublic(c.getModifiers()) && c.getModule().isExported(c.getPackageName())) {
        callable.add(c);
      }
      if (c.getSuperclass() != null) {
        todo.add(c.getSuperclass());
      }
      todo.addAll(List.of(c.getInterfaces()));
    }
    return callable;
  }
}
