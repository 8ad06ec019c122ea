package net.vyr.Tolvex.commands;

import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.events.OperationEvent;

/** "Delete": takes the node it runs on, and its subtree, out of the project. */
public class DeleteCommand extends Command {
  @Override
  public Object execute(ResponseHandler handler, Node node) throws Exception {
    if (node == null || !node.isAttached()) {
      throw new CommandFailedException("Delete needs a node of a project");
    }
    handler.operationStarted(new OperationEvent("id=Delete", node));
    node.getProject().delete(node);
    handler.operationFinished(new OperationEvent("id=Delete", node));
    return null;
  }
}
