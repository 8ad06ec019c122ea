package com.korvane.pavo.transcodeservice.test;

import com.korvane.pavo.transcodeservice.TranscodeEngine;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

/**
 * Destroy ends the JVM's process with exit code 0. Run without arguments, this program starts
 * itself in a child JVM (with a data root of its own) that initialises the engine and calls
 * Destroy, and checks the child's exit code, its output and the engine's log. Prints
 * "N passed, N failed" and exits non-zero when a check failed.
 */
public final class DestroyExitTest {
  private static final String CHILD = "--child";
  private static final String HOOK_CHILD = "--hook-child";
  private static final String POLLING_CHILD = "--polling-child";
  private static final int POLLING_THREADS = 6;
  private static final int POLLING_RUNS = 5;
  private static final String BEFORE = "destroying now";
  private static final String AFTER = "Destroy returned";

  private static int passed;
  private static int failed;

  private DestroyExitTest() {}

  public static void main(String[] args) throws Exception {
    if (args.length > 0 && args[0].equals(CHILD)) {
      child();
      return;
    }
    if (args.length > 0 && args[0].equals(HOOK_CHILD)) {
      hookChild();
      return;
    }
    if (args.length > 0 && args[0].equals(POLLING_CHILD)) {
      pollingChild();
      return;
    }
    Path root = Files.createTempDirectory("zembrix-jni-destroy-");
    try {
      destroyEndsTheProcess(root.resolve("destroy"));
      destroyInAShutdownHookReturns(root.resolve("hook"));
      for (int run = 0; run < POLLING_RUNS; ++run) {
        destroyWhileOtherThreadsPollEndsTheProcess(root.resolve("polling" + run));
      }
    } finally {
      deleteTree(root);
    }
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }

  private static void child() {
    // Without a job object there is nothing to end: Destroy returns 0.
    System.out.println("Destroy without job object = " + TranscodeEngine.Destroy());
    System.out.println("InitAPI2 = " + TranscodeEngine.InitAPI2("unknown", "lumet"));
    Runtime.getRuntime().addShutdownHook(new Thread(() -> System.out.println("shutdown hook ran")));
    System.out.println(BEFORE);
    System.out.flush();
    TranscodeEngine.Destroy();
    System.out.println(AFTER);
    System.exit(3);
  }

  /** The transcode service may destroy the engine while the JVM shuts down. */
  private static void hookChild() {
    System.out.println("InitAPI2 = " + TranscodeEngine.InitAPI2("unknown", "lumet"));
    Runtime.getRuntime().addShutdownHook(new Thread(() -> {
      System.out.println("Destroy in shutdown hook = " + TranscodeEngine.Destroy());
    }));
    System.out.println("leaving main");
  }

  /**
   * A transcode service's monitor threads keep polling the engine while another thread
   * destroys it.
   */
  private static void pollingChild() throws InterruptedException {
    System.out.println("InitAPI2 = " + TranscodeEngine.InitAPI2("unknown", "lumet"));
    CountDownLatch polling = new CountDownLatch(POLLING_THREADS);
    for (int i = 0; i < POLLING_THREADS; ++i) {
      final int index = i;
      Thread poller = new Thread(() -> {
        polling.countDown();
        for (long round = 0; ; ++round) {
          TranscodeEngine.GetState();
          TranscodeEngine.GetPercentCompleted();
          if (index % 2 == 0) {
            TranscodeEngine.SetParam("TranscodeMode", round % 2 == 0 ? "Whole" : "Mixdown");
            TranscodeEngine.GetParam("TranscodeMode");
          } else {
            TranscodeEngine.GetLastError();
            TranscodeEngine.GetErrorString(0);
          }
        }
      });
      poller.setDaemon(true);
      poller.start();
    }
    polling.await();
    Thread.sleep(20);
    System.out.println(BEFORE);
    System.out.flush();
    TranscodeEngine.Destroy();
    System.out.println(AFTER);
    System.exit(3);
  }

  private static void destroyWhileOtherThreadsPollEndsTheProcess(Path root)
      throws IOException, InterruptedException {
    Files.createDirectories(root);
    Child child = runChild(root, POLLING_CHILD);
    check("with threads polling, the child JVM ends", child.ended);
    check("with threads polling, exit code 0", child.ended && child.exitCode == 0);
    check("with threads polling, the child reached Destroy", child.output.contains(BEFORE));
    check("with threads polling, Destroy does not return", !child.output.contains(AFTER));
  }

  private static void destroyInAShutdownHookReturns(Path root)
      throws IOException, InterruptedException {
    Files.createDirectories(root);
    Child child = runChild(root, HOOK_CHILD);
    check("a Destroy in a shutdown hook lets the JVM end", child.ended);
    check("and the exit code stays 0", child.ended && child.exitCode == 0);
    check("Destroy returns 0 there", child.output.contains("Destroy in shutdown hook = 0"));
  }

  private static final class Child {
    boolean ended;
    int exitCode;
    String output;
  }

  private static Child runChild(Path root, String mode) throws IOException, InterruptedException {
    List<String> command = new ArrayList<>();
    command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
    command.add("-Xcheck:jni");
    command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
    command.add("-cp");
    command.add(System.getProperty("java.class.path"));
    command.add(DestroyExitTest.class.getName());
    command.add(mode);
    ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
    builder.environment().put("ZYV_PRODUCT_DATA_ROOT", root.toString());
    Path output = root.resolve("child-output.txt");
    builder.redirectOutput(output.toFile());
    Process process = builder.start();
    Child child = new Child();
    child.ended = process.waitFor(60, TimeUnit.SECONDS);
    if (!child.ended) {
      process.destroyForcibly().waitFor(10, TimeUnit.SECONDS);
    }
    child.exitCode = child.ended ? process.exitValue() : -1;
    child.output = new String(Files.readAllBytes(output), StandardCharsets.UTF_8);
    System.out.print(child.output);
    return child;
  }

  private static void destroyEndsTheProcess(Path root) throws IOException, InterruptedException {
    Files.createDirectories(root);
    Child child = runChild(root, CHILD);
    String text = child.output;
    check("the child JVM ends", child.ended);
    check("exit code 0", child.ended && child.exitCode == 0);
    check("Destroy without a job object returns 0", text.contains("Destroy without job object = 0"));
    check("InitAPI2 returns 0", text.contains("InitAPI2 = 0"));
    check("the child reached Destroy", text.contains(BEFORE));
    check("Destroy does not return", !text.contains(AFTER));
    check("the JVM's shutdown hooks run", text.contains("shutdown hook ran"));

    Path log = root.resolve("Korvane").resolve("Korvane Vantrel Transcode")
        .resolve("TranscodeEngine.log");
    String lines = Files.exists(log)
        ? new String(Files.readAllBytes(log), StandardCharsets.UTF_8) : "";
    String function = "[.\\TranscodeEngine][Java_com_korvane_pavo_transcodeservice_TranscodeEngine_Destroy] ";
    for (String message : new String[] {"Cleanup time", "call - _Zembrix->Destroy()",
        "delete _Zembrix"}) {
      check("log line " + message, lines.contains(function + message));
    }
    check("the job object shut its controller down", lines.contains("Destroy Complete"));
  }

  private static void check(String what, boolean ok) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      System.out.println("FAILED: " + what);
    }
  }

  private static void deleteTree(Path root) throws IOException {
    try (Stream<Path> paths = Files.walk(root)) {
      for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
        Files.deleteIfExists(path);
      }
    }
  }
}
