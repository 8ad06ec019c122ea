package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import net.vyr.Tolvex.FileNode;
import net.vyr.Tolvex.FolderNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.PropertyException;
import net.vyr.Tolvex.PropertyKey;
import net.vyr.Tolvex.SimulatedServer;
import net.vyr.Tolvex.commands.Command;
import net.vyr.Tolvex.commands.Commands;

/** The simulated projects, their nodes and properties, and the commands found by name. */
final class ProjectModelTest {
  private ProjectModelTest() {}

  /** A command of every kind of parameter, for these cases. */
  public static final class KindsCommand extends Command {
    public KindsCommand() {
      parameter("One", Kind.INT);
      multiParameter("Many", Kind.STRING);
      parameter("List", Kind.LIST);
    }

    @Override
    public Object execute(net.vyr.Tolvex.ResponseHandler handler, Node node) {
      return describe();
    }
  }

  static void register(Check check) {
    check.add("projects give paths in their style and keep file content in the storage", () -> {
      SimulatedServer.reset();
      equal("Demo/media/a.mxf", SimulatedServer.find("Demo", "media/a.mxf").getPath(), "plain");
      equal("/Rooted/media", SimulatedServer.find("Rooted", "media").getPath(), "rooted");
      equal("Windows\\media\\a.mxf", SimulatedServer.find("Windows", "media/a.mxf").getPath(),
          "windows");
      equal("Workspace/Listed", SimulatedServer.find("Listed", "").getPath(), "workspace root");
      Node file = SimulatedServer.find("Demo", "media/a.mxf");
      Path local = Path.of(file.getLocalFile().getPath());
      equal("media of Demo", Files.readString(local), "content");
      isTrue(local.startsWith(SimulatedServer.storage()), "in the storage folder");
    });
    check.add("nodes are equal by project and number, and leave the project with a delete", () -> {
      Project p = SimulatedServer.add("Scratch", Project.PathStyle.PLAIN);
      FolderNode folder = p.create(p.getRoot(), FolderNode.class, "f");
      FileNode file = p.createFile(folder, FileNode.class, "x", new byte[] {1});
      equal(folder, p.find("f"), "found again");
      isTrue(!file.equals(SimulatedServer.find("Demo", "media/a.mxf")), "another node");
      isTrue(file.isAttached(), "attached");
      p.delete(folder);
      isTrue(!file.isAttached(), "the subtree left");
      equal(null, p.find("f"), "no longer found");
      raises(IllegalArgumentException.class, () -> p.delete(p.getRoot()), "the root stays");
      SimulatedServer.reset();
    });
    check.add("properties inherit, forward to link targets and refuse the server's own", () -> {
      SimulatedServer.reset();
      Node media = SimulatedServer.find("Demo", "media");
      equal("editor", media.properties().get("Owner"), "inherited by name");
      equal(null, media.properties().get(PropertyKey.get("Owner", PropertyKey.DIRECT)), "direct");
      Node link = SimulatedServer.find("Demo", "kinds/link");
      equal("first cut",
          link.properties().get(PropertyKey.get("Comment", PropertyKey.FORWARD_TO_TARGET)),
          "forwarded");
      raises(PropertyException.class,
          () -> media.properties().set(PropertyKey.get("Vyr_X", 17), "v"), "server's");
      raises(PropertyException.class, () -> SimulatedServer.find("Demo", "kinds/locked")
          .properties().set(PropertyKey.get("a", 17), "v"), "locked");
      media.properties().set(PropertyKey.get("Mine", PropertyKey.CUSTOM), "v");
      equal(1, media.properties().getAllCustom().size(), "custom");
      SimulatedServer.reset();
    });
    check.add("commands are found by name and refuse parameters of another kind", () -> {
      isTrue(Commands.create("Probe") != null, "short name");
      isTrue(Commands.create("net.vyr.Tolvex.commands.ProbeCommand") != null, "class name");
      isTrue(Commands.create("QRKIsSupportedQRKVersion") != null, "helper command");
      equal(null, Commands.create("Nothing"), "unknown");
      equal(null, Commands.create("java.lang.String"), "not a command");
      equal(null, Commands.create(""), "empty");
      Command c = Commands.create(KindsCommand.class.getName());
      c.set("One", 1);
      c.set("One", 2);
      c.set("Many", "a");
      c.add("Many", List.of("b", "c"));
      c.set("List", new Object[] {new String[] {"x", "y"}});
      c.add("List", List.of(3L));
      equal("One=2;Many=a,b,c;List=x,y,3;", c.describe(), "held");
      raises(IllegalArgumentException.class, () -> c.set("One", "text"), "wrong kind");
      raises(IllegalArgumentException.class, () -> c.set("Other", 1), "undeclared");
      raises(IllegalArgumentException.class, () -> c.add("One", 3), "add to one value");
      equal("One=2;Many=a,b,c;List=x,y,3;", c.describe(), "unchanged");
    });
  }
}
