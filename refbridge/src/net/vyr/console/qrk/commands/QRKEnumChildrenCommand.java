package net.vyr.console.qrk.commands;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.CommandFailedException;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;
import net.vyr.console.qrk.hppObjects.QRKHPPVariantPairObject;

/** The children of the node it runs on, as a list of pairs of the child and its name. */
public class QRKEnumChildrenCommand extends Command {
  @Override
  public Object execute(ResponseHandler handler, Node node) throws CommandFailedException {
    if (node == null) {
      throw new CommandFailedException("QRKEnumChildrenCommand needs a node");
    }
    List<Object> pairs = new ArrayList<>();
    for (Node child : node.children()) {
      pairs.add(new QRKHPPVariantPairObject(child, child.getName()));
    }
    return pairs;
  }
}
