package net.vyr.Tolvex;

import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import net.vyr.Tolvex.events.FileOperationEvent;
import net.vyr.Tolvex.events.FileOperationListener;
import net.vyr.Tolvex.events.OperationEvent;
import net.vyr.Tolvex.events.OperationListener;
import net.vyr.Tolvex.events.UserEvent;
import net.vyr.Tolvex.events.UserListener;
import zembrix.refbridge.gateway.Callbacks;

/**
 * Receives the progress and questions of a server command through the listeners added to it;
 * each listener is held once however often it is added. A command reports through the
 * report methods below: each calls every listener of its kind, in the order they were added; a
 * listener of the client's is called back over the client's connection with the method id the
 * client knows (1 to 7) and answers with an int. Each returns the last listener's answer, 0 (or,
 * for a question, its default option) when there is no listener.
 */
public class ResponseHandler {
  private final Set<OperationListener> operationListeners = new LinkedHashSet<>();
  private final Set<FileOperationListener> fileOperationListeners = new LinkedHashSet<>();
  private final Set<UserListener> userListeners = new LinkedHashSet<>();

  public ResponseHandler() {}

  public synchronized void addOperationListener(OperationListener listener) {
    operationListeners.add(listener);
  }

  public synchronized void removeOperationListener(OperationListener listener) {
    operationListeners.remove(listener);
  }

  public synchronized void addFileOperationListener(FileOperationListener listener) {
    fileOperationListeners.add(listener);
  }

  public synchronized void removeFileOperationListener(FileOperationListener listener) {
    fileOperationListeners.remove(listener);
  }

  public synchronized void addUserListener(UserListener listener) {
    userListeners.add(listener);
  }

  public synchronized void removeUserListener(UserListener listener) {
    userListeners.remove(listener);
  }

  /** How many listeners of each kind are held, as "operation,fileOperation,user". */
  public synchronized String listenerCounts() {
    return operationListeners.size() + "," + fileOperationListeners.size() + ","
        + userListeners.size();
  }

  public int operationStarted(OperationEvent event) throws Exception {
    return report(snapshot(operationListeners), 1, event, 0);
  }

  public int operationProgress(OperationEvent event) throws Exception {
    return report(snapshot(operationListeners), 2, event, 0);
  }

  public int operationFinished(OperationEvent event) throws Exception {
    return report(snapshot(operationListeners), 3, event, 0);
  }

  public int fileOperationStarted(FileOperationEvent event) throws Exception {
    return report(snapshot(fileOperationListeners), 4, event, 0);
  }

  public int fileOperationProgress(FileOperationEvent event) throws Exception {
    return report(snapshot(fileOperationListeners), 5, event, 0);
  }

  public int fileOperationFinished(FileOperationEvent event) throws Exception {
    return report(snapshot(fileOperationListeners), 6, event, 0);
  }

  /** The option the user chose. */
  public int notifyUser(UserEvent event) throws Exception {
    return report(snapshot(userListeners), 7, event, event.getDefOption());
  }

  private synchronized <T> List<T> snapshot(Set<T> listeners) {
    return new ArrayList<>(listeners);
  }

  private static int report(List<?> listeners, int methodId, Object event, int none)
      throws Exception {
    int answer = none;
    for (Object listener : listeners) {
      answer = Callbacks.call(listener, methodId, event);
    }
    return answer;
  }
}
