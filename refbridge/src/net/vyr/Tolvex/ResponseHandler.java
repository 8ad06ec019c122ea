package net.vyr.Tolvex;

import java.util.LinkedHashSet;
import java.util.Set;
import net.vyr.Tolvex.events.FileOperationListener;
import net.vyr.Tolvex.events.OperationListener;
import net.vyr.Tolvex.events.UserListener;

/**
 * Receives the progress and questions of a server command through the listeners added to it;
 * each listener is held once however often it is added.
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
}
