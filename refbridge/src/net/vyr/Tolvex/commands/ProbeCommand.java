package net.vyr.Tolvex.commands;

import java.util.List;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.events.FileOperationEvent;
import net.vyr.Tolvex.events.OperationEvent;
import net.vyr.Tolvex.events.UserEvent;
import net.vyr.common.Instant;
import net.vyr.platform.PlatformFile;

/**
 * "Probe": a command for tests that takes a parameter of every kind and answers what it was
 * given. It reports its start, one file operation (start, progress, finish) per local file, and
 * its progress and finish to the operation and file-operation listeners; with the policy
 * "OverwritePolicy" at "ASK" it asks the user first. Its result is {@link #describe()} followed
 * by "node=" and the name of the node it ran on ("" for none) and "answer=" and the user's
 * answer (-1 when not asked).
 */
public class ProbeCommand extends Command {
  public ProbeCommand() {
    parameter("Flag", Kind.FLAG);
    parameter("Enabled", Kind.BOOLEAN);
    parameter("Comment", Kind.STRING);
    multiParameter("Tags", Kind.STRING);
    parameter("Count", Kind.INT);
    parameter("Size", Kind.LONG);
    parameter("Time", Kind.TIME);
    multiParameter("Times", Kind.TIME);
    parameter("Target", Kind.OBJECT);
    multiParameter("Targets", Kind.OBJECT);
    parameter("Names", Kind.STRINGS);
    parameter("Values", Kind.LIST);
    multiParameter("LocalFile", Kind.FILE);
  }

  /** The string arrays that the client adds, as the one element of an Object[]. */
  public void addNames(Object[] names) {
    add("Names", names);
  }

  public void addTimes(Instant time) {
    add("Times", time);
  }

  public void addLocalFile(PlatformFile file) {
    add("LocalFile", file);
  }

  @Override
  public Object execute(ResponseHandler handler, Node node) throws Exception {
    List<Object> files = getAll("LocalFile");
    handler.operationStarted(new OperationEvent("id=Probe;children=" + files.size(), node));
    int answer = -1;
    if ("ASK".equals(getPolicy("OverwritePolicy"))) {
      answer = handler.notifyUser(
          new UserEvent("id=Probe;message=Overwrite?;default=1;options=yes,no", node));
    }
    long done = 0;
    for (Object file : files) {
      String destination = "file=" + ((PlatformFile) file).getPath();
      handler.fileOperationStarted(new FileOperationEvent("length=100;progress=0;" + destination));
      handler.fileOperationProgress(
          new FileOperationEvent("length=100;progress=50;" + destination));
      handler.fileOperationFinished(
          new FileOperationEvent("length=100;progress=100;" + destination));
      done++;
      handler.operationProgress(new OperationEvent(
          "id=Probe;flags=" + done + ";children=" + files.size(), node));
    }
    handler.operationFinished(new OperationEvent("id=Probe", node));
    return describe() + "node=" + (node == null ? "" : node.getName()) + ";answer=" + answer;
  }
}
