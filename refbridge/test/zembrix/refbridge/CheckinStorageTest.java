package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.stream.Stream;
import net.vyr.Tolvex.FileNode;
import net.vyr.Tolvex.FolderNode;
import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.Project;
import net.vyr.Tolvex.SimulatedServer;

/** A file's content is stored aside and renamed into place before its node is attached. */
final class CheckinStorageTest {
  private CheckinStorageTest() {}

  private static Path staged(Project project, Node folder, String name, String content)
      throws IOException {
    Path path = project.stagingPathOf(folder, name);
    Files.createDirectories(path.getParent());
    Files.writeString(path, content);
    return path;
  }

  private static String contentOf(Node node) throws IOException {
    return Files.readString(Path.of(node.getLocalFile().getPath()), StandardCharsets.UTF_8);
  }

  static void register(Check check) {
    check.add("two stores of one name at once each replace the file in turn", () -> {
      SimulatedServer.reset();
      try {
        Project project = SimulatedServer.add("Stored", Project.PathStyle.PLAIN);
        Node folder = project.create(project.getRoot(), FolderNode.class, "News");
        Path first = staged(project, folder, "pic.png", "first");
        Path second = staged(project, folder, "pic.png", "second");
        isTrue(!first.equals(second), "each store writes a place of its own");
        FileNode one = project.createFileFrom(folder, FileNode.class, "pic.png", first, null);
        FileNode two = project.createFileFrom(folder, FileNode.class, "pic.png", second, one);
        equal("second", contentOf(two), "the later store");
        isTrue(!project.contains(one), "the replaced node left");
        equal(1, folder.children().size(), "one file of the name");
        try (Stream<Path> left = Files.list(first.getParent())) {
          equal(1L, left.count(), "nothing staged is left");
        }
        // A store whose content is gone changes nothing: the file and its node stay.
        raises(IOException.class, () -> project.createFileFrom(folder, FileNode.class, "pic.png",
            first, two), "a rename without content");
        isTrue(project.contains(two), "the node stays");
        equal("second", contentOf(two), "its content stays");
      } finally {
        SimulatedServer.reset();
      }
    });
  }
}
