package net.vyr.Tolvex.commands;

import java.util.ArrayList;
import java.util.List;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.SimulatedServer;

/** "GetProjects": the root nodes of the server's projects, as a list. */
public class GetProjectsCommand extends Command {
  @Override
  public Object execute(ResponseHandler handler, Node node) {
    List<Node> roots = new ArrayList<>();
    for (Project project : SimulatedServer.projects()) {
      roots.add(project.getRoot());
    }
    return roots;
  }
}
