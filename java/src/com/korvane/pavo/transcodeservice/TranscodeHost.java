package com.korvane.pavo.transcodeservice;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Runs one whole transcode job the way the transcode service does: initialise the engine, set a
 * job's parameters, start it, poll its state and percentage once a second, report the outcome and
 * destroy the engine.
 *
 * <p>By default the job works against the asset server, as a transcode service's does (host
 * "transcode1", log-in on): the engine starts the client library, which starts the reference
 * bridge through its launcher (beside the jar); the user EDITOR logs in to the bridge's seeded
 * project "Newsroom", the composition media/Interview.aaf and its picture are checked out, the
 * reference plug-in mixes it down, and the result, its head-frame picture and the restriction
 * descriptors of its source are checked in (the result into the folder News/Today). With
 * "--local" the job works on a local composition in the remote news-editing host's mode
 * ("lumet": no log-in, produced files kept, check-in list written).
 *
 * <p>All of it happens in one job folder: the folder named by ZYV_PRODUCT_DATA_ROOT, or else a
 * new folder out/job-&lt;date-time&gt; under the current directory, for which the host starts
 * itself again with the settings pointing there (the media engine, the client library and the
 * bridge read them from the process environment); the bridge keeps the server's files in its
 * folder server/.
 *
 * <p>Exit code 0 when the job completed (Destroy ends the process), 1 when it did not.
 */
public final class TranscodeHost {
  static final String DATA_ROOT_SETTING = "ZYV_PRODUCT_DATA_ROOT";
  static final String COMPOSITION_NAME = "Composition.aaf";
  static final String OUTPUT_NAME = "Composition_transcoded.aaf";

  static final String LOCAL_OPTION = "--local";
  static final String SERVER_FOLDER = "server";
  static final String PROJECT = "Newsroom";
  static final String SOURCE_MONIKER = PROJECT + "/media/Interview.aaf";
  static final String CHECKIN_FOLDER = "News/Today";
  static final String AUDIO_ONLY_PICTURE = "audioOnlyImage.png";

  private static final int POLL_MILLISECONDS = 1000;
  private static final int TIMEOUT_POLLS = 600;

  private TranscodeHost() {}

  public static void main(String[] args) throws Exception {
    String root = System.getenv(DATA_ROOT_SETTING);
    if (root == null || root.isEmpty()) {
      System.exit(runInNewJobFolder(args));
    }
    Path folder = Paths.get(root).toAbsolutePath();
    List<String> rest = new ArrayList<>(List.of(args));
    boolean local = rest.remove(LOCAL_OPTION);
    String guildhall = rest.isEmpty() ? "unknown" : rest.get(0);
    boolean completed = local ? runJob(folder, guildhall) : runServerJob(folder, guildhall);
    if (!completed) {
      System.exit(1);
    }
    System.out.println("Destroy: the engine ends the process.");
    System.out.flush();
    TranscodeEngine.Destroy();
    System.err.println("Destroy returned: the engine did not end the process.");
    System.exit(1);
  }

  /** Starts this host again in a child JVM whose environment names a new job folder. */
  private static int runInNewJobFolder(String[] args) throws IOException, InterruptedException {
    Path folder = newJobFolder(Paths.get("out"));
    List<String> command = new ArrayList<>();
    command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
    command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
    command.add("-cp");
    command.add(System.getProperty("java.class.path"));
    command.add(TranscodeHost.class.getName());
    for (String arg : args) {
      command.add(arg);
    }
    ProcessBuilder builder = new ProcessBuilder(command).inheritIO();
    Map<String, String> environment = builder.environment();
    environment.put(DATA_ROOT_SETTING, folder.toString());
    if (!List.of(args).contains(LOCAL_OPTION)) {
      // The client library starts the bridge from this launcher and reaches it at this port; the
      // bridge, which inherits the settings, listens there, keeps the server's files in the job
      // folder and ends with the host.
      Path bin = Paths.get(System.getProperty("java.class.path").split(java.io.File.pathSeparator)[0])
          .toAbsolutePath().getParent();
      environment.put("VYR_GH_TOLVEXBRIDGE_EXEC", windowsPath(bin.resolve("ghTolvexBridge.exe")));
      environment.put("VYR_GH_TOLVEXBRIDGE_PORT", Integer.toString(freePort()));
      environment.remove("VYR_GH_TOLVEXBRIDGE_SERVER");
      environment.put("ZEMBRIX_REFBRIDGE_STORAGE", folder.resolve(SERVER_FOLDER).toString());
      environment.put("ZEMBRIX_REFBRIDGE_LOG", folder.resolve("bridge.log").toString());
      environment.put("ZEMBRIX_REFBRIDGE_EXIT_WITH_PARENT", "1");
    }
    return builder.start().waitFor();
  }

  private static int freePort() throws IOException {
    try (java.net.ServerSocket socket = new java.net.ServerSocket(0, 1,
        java.net.InetAddress.getLoopbackAddress())) {
      return socket.getLocalPort();
    }
  }

  static Path newJobFolder(Path parent) throws IOException {
    String stamp = LocalDateTime.now().format(DateTimeFormatter.ofPattern("yyyyMMdd-HHmmss"));
    Files.createDirectories(parent);
    for (int attempt = 0; ; ++attempt) {
      Path candidate = parent.resolve("job-" + stamp + (attempt == 0 ? "" : "-" + attempt));
      try {
        return Files.createDirectory(candidate).toAbsolutePath();
      } catch (java.nio.file.FileAlreadyExistsException taken) {
        // Another job started in the same second.
      }
    }
  }

  /** The engine takes paths in Windows form; drive C: is the file-system root elsewhere. */
  static String windowsPath(Path path) {
    String text = path.toAbsolutePath().toString();
    return java.io.File.separatorChar == '\\' ? text : "C:" + text.replace('/', '\\');
  }

  static void writeComposition(Path file) throws IOException {
    StringBuilder content = new StringBuilder("Zembrix demo composition\n");
    for (int frame = 0; frame < 250; ++frame) {
      content.append(String.format("frame %04d: colour bars, tone 1 kHz%n", frame));
    }
    Files.write(file, content.toString().getBytes(StandardCharsets.UTF_8));
  }

  static Map<String, String> jobParameters(Path composition) {
    Map<String, String> parameters = new LinkedHashMap<>();
    parameters.put("moniker", windowsPath(composition));
    parameters.put("OutputMoniker", OUTPUT_NAME);
    parameters.put("TranscodeMode", "Whole");
    parameters.put("TargetVideoQuality", "XDCAM-HD 50mbps 1080i 50");
    parameters.put("TargetAudioQuality", "PCM 48kHz 24bit");
    parameters.put("VideoTimecodeFormat", "PAL");
    parameters.put("Workspace", "Local Media");
    parameters.put("display_name", "Zembrix demo job");
    return parameters;
  }

  static boolean runJob(Path folder, String guildhall) throws IOException, InterruptedException {
    System.out.println("Job folder: " + folder);
    Path composition = folder.resolve(COMPOSITION_NAME);
    writeComposition(composition);

    int init = TranscodeEngine.InitAPI2(guildhall, "lumet");
    System.out.println("InitAPI2(" + guildhall + ", lumet) = " + init
        + ", engine version " + TranscodeEngine.GetAPIVersion());

    System.out.println("Job parameters:");
    check("StartJob", TranscodeEngine.SetParam("StartJob", "1"));
    for (Map.Entry<String, String> parameter : jobParameters(composition).entrySet()) {
      check(parameter.getKey() + " = " + parameter.getValue(),
          TranscodeEngine.SetParam(parameter.getKey(), parameter.getValue()));
    }

    boolean complete = startAndReport();
    System.out.println("Result metadata path: " + TranscodeEngine.GetParam("ResultMetadataPath"));
    printFiles(folder);
    printCheckInLists(folder);
    return complete;
  }

  /** Starts the job, follows it to its end and prints its state, error and result. */
  static boolean startAndReport() throws InterruptedException {
    int start = TranscodeEngine.Start();
    System.out.println("Start = " + start);
    int state = start == 0 ? poll() : TranscodeEngine.GetState();

    System.out.println();
    System.out.println("State: " + stateName(state) + ", " + TranscodeEngine.GetPercentCompleted()
        + "% completed");
    int error = TranscodeEngine.GetLastError();
    if (error != 0 || state == 6) {
      System.out.println("Error " + error + ": " + TranscodeEngine.GetErrorString(error));
    }
    System.out.println("Result: " + TranscodeEngine.GetParam("Result"));
    return start == 0 && state == 2;
  }

  static Map<String, String> serverJobParameters() {
    Map<String, String> parameters = new LinkedHashMap<>();
    parameters.put("ZTHost", "127.0.0.1");
    parameters.put("ZTUser", "editor");
    parameters.put("ZTPW", "secret");
    parameters.put("moniker", SOURCE_MONIKER);
    parameters.put("TranscodeMode", "Mixdown");
    parameters.put("TargetAudioQuality", "PCM 48kHz 24bit");
    parameters.put("VideoTimecodeFormat", "PAL");
    parameters.put("Workspace", "Audio Media");
    parameters.put("Vantrel Checkin Folder", CHECKIN_FOLDER);
    parameters.put("display_name", "Zembrix demo job");
    return parameters;
  }

  /** The job against the asset server; see the class comment. */
  static boolean runServerJob(Path folder, String guildhall)
      throws IOException, InterruptedException {
    System.out.println("Job folder: " + folder);
    int init = TranscodeEngine.InitAPI2(guildhall, "transcode1");
    System.out.println("InitAPI2(" + guildhall + ", transcode1) = " + init
        + ", engine version " + TranscodeEngine.GetAPIVersion());
    // The picture that an audio-only result is checked in with, in the product data folder.
    Path productData = productDataFolder(folder);
    Files.write(productData.resolve(AUDIO_ONLY_PICTURE),
        "head frame of an audio-only result\n".getBytes(StandardCharsets.UTF_8));

    System.out.println("Job parameters:");
    check("StartJob", TranscodeEngine.SetParam("StartJob", "1"));
    for (Map.Entry<String, String> parameter : serverJobParameters().entrySet()) {
      String shown = parameter.getKey().equals("ZTPW") ? "***" : parameter.getValue();
      check(parameter.getKey() + " = " + shown,
          TranscodeEngine.SetParam(parameter.getKey(), parameter.getValue()));
    }
    System.out.println("Logging in to the asset server and checking " + SOURCE_MONIKER
        + " out (the client library starts the reference bridge)...");
    boolean complete = startAndReport();
    Path project = folder.resolve(SERVER_FOLDER).resolve("localhost").resolve(PROJECT);
    Path checkedIn = project.resolve(CHECKIN_FOLDER);
    System.out.println("Checked in to the asset server's project " + PROJECT + ", folder "
        + CHECKIN_FOLDER + "; the server keeps the files in " + checkedIn + ":");
    printFiles(checkedIn);
    printLogLines(productData.resolve("TranscodeEngine.log"));
    return complete;
  }

  /** The product data folder of the default host rows inside the job folder. */
  private static Path productDataFolder(Path folder) throws IOException {
    Path data = folder.resolve("Korvane").resolve("Korvane Vantrel Transcode");
    Files.createDirectories(data);
    return data;
  }

  /** The engine log's lines about the asset server's work. */
  private static void printLogLines(Path log) throws IOException {
    if (!Files.exists(log)) {
      return;
    }
    System.out.println("Asset-server steps in the engine log " + log.getFileName() + ":");
    for (String line : Files.readAllLines(log, StandardCharsets.ISO_8859_1)) {
      if (line.contains("Login host") || line.contains("Checkout asset") || line.contains("Checkin ")
          || line.contains("DRM ") || line.contains("Checkin Path") || line.contains("failed")) {
        System.out.println("  " + line);
      }
    }
  }

  /**
   * SetParam answers 0 or 12 for an accepted value (12 for every key without a setter); other
   * codes name a refused value, and 100 or -2 mean there is no working job object.
   */
  private static void check(String what, int result) {
    System.out.println("  " + what + (result == 0 || result == 12 ? "" : "  (refused: " + result + ")"));
    if (result == 100 || result == -2) {
      throw new IllegalStateException("SetParam " + what + " failed: " + result);
    }
  }

  private static int poll() throws InterruptedException {
    Progress progress = new Progress(System.console() != null);
    int state = TranscodeEngine.GetState();
    for (int polls = 0; polls < TIMEOUT_POLLS && !isFinal(state); ++polls) {
      progress.show(state, TranscodeEngine.GetPercentCompleted());
      Thread.sleep(POLL_MILLISECONDS);
      state = TranscodeEngine.GetState();
    }
    progress.show(state, TranscodeEngine.GetPercentCompleted());
    progress.end();
    if (!isFinal(state)) {
      System.out.println("The job did not finish in time; Stop = " + TranscodeEngine.Stop());
      state = TranscodeEngine.GetState();
    }
    return state;
  }

  static boolean isFinal(int state) {
    return state == 2 || state == 4 || state == 6 || state == 103;
  }

  private static final Map<Integer, String> STATE_NAMES = Map.of(
      0, "waiting",
      1, "running",
      2, "complete",
      4, "stopped",
      6, "error",
      7, "paused",
      100, "not initialised",
      101, "media engine initialising",
      103, "media engine failed to initialise");

  static String stateName(int state) {
    return STATE_NAMES.getOrDefault(state, "state " + state);
  }

  private static void printFiles(Path folder) throws IOException {
    System.out.println("Files in " + folder + ":");
    if (!Files.isDirectory(folder)) {
      System.out.println("  (none)");
      return;
    }
    try (Stream<Path> files = Files.walk(folder)) {
      for (Path file : files.filter(Files::isRegularFile).sorted().collect(Collectors.toList())) {
        System.out.printf("  %8d  %s%n", Files.size(file), folder.relativize(file));
      }
    }
  }

  private static void printCheckInLists(Path folder) throws IOException {
    List<Path> lists;
    try (Stream<Path> files = Files.walk(folder)) {
      lists = files.filter(f -> f.getFileName().toString().endsWith(".lst"))
          .sorted().collect(Collectors.toList());
    }
    if (lists.isEmpty()) {
      System.out.println("No check-in list was written.");
    }
    for (Path list : lists) {
      System.out.println("Check-in list " + folder.relativize(list) + ":");
      for (String line : Files.readAllLines(list, StandardCharsets.UTF_8)) {
        System.out.println("  " + line);
      }
    }
  }

  /** A bar redrawn in place on a terminal, else one line per change. */
  private static final class Progress {
    private static final int WIDTH = 40;
    private final boolean terminal;
    private String last = "";

    Progress(boolean terminal) {
      this.terminal = terminal;
    }

    void show(int state, int percent) {
      int bounded = Math.max(0, Math.min(100, percent));
      String text = String.format("%3d%%  %s", bounded, stateName(state));
      if (terminal) {
        int filled = bounded * WIDTH / 100;
        String bar = "#".repeat(filled) + "-".repeat(WIDTH - filled);
        System.out.print("\r[" + bar + "] " + text + "          ");
        System.out.flush();
      } else if (!text.equals(last)) {
        System.out.println(text);
      }
      last = text;
    }

    void end() {
      if (terminal) {
        System.out.println();
      }
    }
  }
}
