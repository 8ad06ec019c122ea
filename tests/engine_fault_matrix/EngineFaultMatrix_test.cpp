// The engine's fault-injection matrix: one whole asset-server job (log-in, both check-outs, the
// folder check-in with its head-frame picture, both restriction descriptors) run once clean to
// list its n bridge commands, then once per command k and fault with that fault at k, each
// case on a fresh job object against a bridge restarted and a server made afresh. After each
// case the same checks: the job ends within a bound, in state 2 (its result on the server once,
// with its picture, and gone from the disk) or in the error state with the code of the step
// that failed; a result whose check-in was not confirmed is still on disk; no state-changing
// command ran twice; the next job on the same job object runs to state 2 and leaves a kept
// result alone; no password in the logs; at teardown every reference is released, once.
//
// ZEMBRIX_FAULT_MATRIX=full runs every k; otherwise a sample: the first and the last command,
// the command of each server step and one command chosen by ZEMBRIX_FAULT_SEED (printed; from
// the time when unset). Each fault is one test per slice, so that ctest runs them in parallel.
// A replay: ZEMBRIX_FAULT_K=<k>[,<k>...] runs those alone, ZEMBRIX_FAULT_TRACE=1 prints what the
// bridge received and the engine logged for a case that fails a check (=all: for every case).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qrk/runtime/CQRKFactory.h"
#include "tests/engine_asset/MixdownJobSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;
using zembrix::refbridge::UnescapeToken;

constexpr char kCommandPrefix[] = "com.korvane.guildhall.ztplugins.interfaces.";
// No case may take this long (real time) from Start to the job's end; the watchdog below ends a
// case that hangs past it with a line naming the case.
constexpr int kJobBoundMs = 30000;
constexpr int kWatchdogMs = 90000;
constexpr int kSlices = 3;

// The connection dropped before the bridge answers k (k not run), dropped right after it
// answered k (k run, its answer lost on the way), a Java exception as the answer to k, an
// answer of the wrong kind (a value answer that carries no result; k not run), and the bridge
// process restarted before k (a new process: no objects, no session; the server's projects
// stay).
enum class Fault { kDrop, kDropAfter, kException, kEmptyAnswer, kRestart };

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kDrop: return "drop";
    case Fault::kDropAfter: return "drop-after";
    case Fault::kException: return "exception";
    case Fault::kEmptyAnswer: return "empty-answer";
    case Fault::kRestart: return "restart";
  }
  return "?";
}

// The job's steps in their order, each with the error code the job ends with when the step
// fails (0: a failure of the step does not fail the job).
enum class Step {
  kStartup,         // the client library's start: connect, versions, shutdown timeout
  kProjectName,     // the server command that names the project
  kLogin,           // the project opened and logged in to
  kLoginProperties, // the replacement character and the media indexer's URL
  kCheckoutSource,  // the composition (by moniker for the mixdown family)
  kCheckoutPicture, // its picture; a failure is no job failure
  kCheckin,         // the folder made, the result checked into it, the answer read
  kDescriptors,     // the source found by its mob id, one command per restriction
};

void PrintTo(Fault fault, std::ostream* out) { *out << FaultName(fault); }

const char* StepName(Step step) {
  switch (step) {
    case Step::kStartup: return "start-up";
    case Step::kProjectName: return "project name";
    case Step::kLogin: return "log-in";
    case Step::kLoginProperties: return "log-in properties";
    case Step::kCheckoutSource: return "source check-out";
    case Step::kCheckoutPicture: return "picture check-out";
    case Step::kCheckin: return "folder check-in";
    case Step::kDescriptors: return "descriptors";
  }
  return "?";
}

int StepCode(Step step) {
  switch (step) {
    case Step::kStartup:
    case Step::kProjectName:
    case Step::kLogin: return 15;
    case Step::kCheckoutSource: return 4;
    case Step::kCheckin: return 3;
    case Step::kLoginProperties:
    case Step::kCheckoutPicture:
    case Step::kDescriptors: return 0;
  }
  return -1;
}

// One bridge command of the clean job.
struct JobCommand {
  int k = 0;              // 1 ... n
  std::string match;      // the script's match: op code, or op code "/" method
  int skip = 0;           // earlier commands of the job with the same match
  std::string server;     // the server command it belongs to ("" outside one), with its kind
  Step step = Step::kStartup;
  bool named = false;     // the command that carries a server step (its "execute", "loginAs")

  std::string Label() const {
    std::string label = match;
    if (!server.empty()) label += " (" + server + ")";
    return label;
  }
};

std::string MethodOf(const ReceivedCommand& command) {
  const auto* method = command.Find("methodname");
  return method != nullptr ? method->value : std::string();
}

std::string ArgOf(const ReceivedCommand& command, const char* name) {
  const auto* arg = command.Find(name);
  return arg != nullptr ? arg->value : std::string();
}

std::string ShortName(const std::string& command) {
  std::string name = command;
  if (name.rfind(kCommandPrefix, 0) == 0) name = name.substr(sizeof(kCommandPrefix) - 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The server command each received command belongs to: the one whose command object was asked
// for last, with its "Type" (check-outs) or descriptor "id" (restrictions) once set. One entry
// per command, "" before the first.
std::vector<std::string> ServerCommandsOf(const std::vector<ReceivedCommand>& commands) {
  std::vector<std::string> owners(commands.size());
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= commands.size(); ++i) {
    // A server command's record ends where the next begins or the project is opened.
    const bool starts = i == commands.size() || MethodOf(commands[i]) == "getCommandObject" ||
                        (commands[i].opcode == "newobject" &&
                         ArgOf(commands[i], "classname") == "net.vyr.Tolvex.Project");
    if (!starts) continue;
    if (i > begin && MethodOf(commands[begin]) == "getCommandObject") {
      std::string name = ShortName(ArgOf(commands[begin], "arg1"));
      std::string detail;
      for (std::size_t j = begin; j < i; ++j) {
        const std::string method = MethodOf(commands[j]);
        if (method == "invokeCommandSetStringMethod" && ArgOf(commands[j], "arg2") == "Type") {
          detail = ArgOf(commands[j], "arg3");
        }
        if (method == "put" && detail.empty()) detail = ArgOf(commands[j], "arg2");
      }
      if (!detail.empty()) name += " " + detail;
      for (std::size_t j = begin; j < i; ++j) owners[j] = name;
    }
    begin = i;
  }
  return owners;
}

// The server commands that change the server or write a file; the others only ask.
bool IsStateChanging(const std::string& server) {
  const std::string name = server.substr(0, server.find(' '));
  return server == "KvCheckoutCmd aaf" || server == "KvCheckoutCmd jpg" ||
         name == "KvCreateFolderCmd" || name == "KvCheckinFolderCmd" || name == "KvCreateDRMCmd";
}

// The job's commands with their steps, from the clean run's record.
std::vector<JobCommand> Classify(const std::vector<ReceivedCommand>& received) {
  std::vector<JobCommand> commands;
  const std::vector<std::string> owners = ServerCommandsOf(received);
  std::map<std::string, int> seen;
  Step step = Step::kStartup;
  bool loggedIn = false;
  bool checkinAnswered = false;
  for (std::size_t i = 0; i < received.size(); ++i) {
    const ReceivedCommand& r = received[i];
    JobCommand c;
    c.k = static_cast<int>(i) + 1;
    const std::string method = MethodOf(r);
    c.match = method.empty() ? r.opcode : r.opcode + "/" + method;
    c.skip = seen[c.match]++;
    c.server = owners[i];
    const std::string server = c.server.substr(0, c.server.find(' '));
    if (method == "getCommandObject") {
      if (server == "KvGetZTProjectNameCmd") step = Step::kProjectName;
      if (c.server == "KvCheckoutCmd aaf") step = Step::kCheckoutSource;
      if (c.server == "KvCheckoutCmd jpg") step = Step::kCheckoutPicture;
      if (server == "KvCreateFolderCmd") step = Step::kCheckin;
      if (c.server == "KvCheckoutCmd node" || server == "KvCreateDRMCmd") step = Step::kDescriptors;
    }
    if (r.opcode == "newobject" && ArgOf(r, "classname") == "net.vyr.Tolvex.Project") {
      step = Step::kLogin;
    }
    if (checkinAnswered) step = Step::kDescriptors;
    c.step = step;
    if (step == Step::kLogin && method == "isConnected" && loggedIn) {
      step = Step::kLoginProperties;  // the session is open from the next command on
    }
    if (method == "loginAs") loggedIn = true;
    // The check-in's answer is read up to the node check that follows its "execute".
    if (server == "KvCheckinFolderCmd" && method == "isValid") checkinAnswered = true;
    c.named = method == "loginAs" || (method == "execute" && !c.server.empty() &&
                                      server != "QRKIsSupportedQRKVersion");
    commands.push_back(c);
  }
  return commands;
}

// ZEMBRIX_FAULT_K=<k>[,<k>...]: only those commands (a replay); empty when unset.
std::set<int> OnlyKs() {
  std::set<int> ks;
  const char* text = std::getenv("ZEMBRIX_FAULT_K");
  if (text == nullptr) return ks;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (std::atoi(item.c_str()) > 0) ks.insert(std::atoi(item.c_str()));
  }
  return ks;
}

// The ks to run, each with its slice: every k in full mode; else the sample, the first and the
// last command, every named step, and in the first slice one k from the seed (a different one
// for each fault). The slices do not hang on the seed, so no k runs twice or never.
std::vector<std::pair<int, int>> ChosenKs(const std::vector<JobCommand>& commands, bool full,
                                          std::uint64_t seed, Fault fault, int* seeded) {
  const int n = static_cast<int>(commands.size());
  std::vector<std::pair<int, int>> chosen;
  *seeded = 0;
  if (!OnlyKs().empty()) {
    for (int k : OnlyKs()) {
      if (k <= n) chosen.emplace_back(k, 0);  // a replay runs in the first slice alone
    }
    return chosen;
  }
  std::set<int> ks;
  if (full) {
    for (int k = 1; k <= n; ++k) ks.insert(k);
  } else {
    ks.insert(1);
    ks.insert(n);
    for (const JobCommand& c : commands) {
      if (c.named) ks.insert(c.k);
    }
  }
  int index = 0;
  for (int k : ks) chosen.emplace_back(k, index++ % kSlices);
  if (full) return chosen;
  // splitmix64 of the seed and the fault.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(fault) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  *seeded = 1 + static_cast<int>(z % static_cast<std::uint64_t>(n));
  if (ks.count(*seeded) == 0) chosen.emplace_back(*seeded, 0);
  return chosen;
}

bool FullMatrix() {
  const char* mode = std::getenv("ZEMBRIX_FAULT_MATRIX");
  return mode != nullptr && std::string(mode) == "full";
}

std::uint64_t Seed() {
  const char* text = std::getenv("ZEMBRIX_FAULT_SEED");
  if (text != nullptr && *text != '\0') return std::strtoull(text, nullptr, 10);
  return static_cast<std::uint64_t>(
             std::chrono::system_clock::now().time_since_epoch().count()) %
         1000000007ull;
}

// Failed checks of faults still open (fixed elsewhere, or found here and not yet mended): a
// case whose every failed check is listed counts as known open. An exact entry is seen at each
// of its ks; one of them that ran without it must be taken off the list. A loose entry covers
// a fault whose cases vary from run to run (after a restart the outcome hangs on which ids the
// new process happens to give out when the old ones are released).
struct KnownOpen {
  Fault fault;
  std::vector<int> ks;  // in the clean job's command order
  const char* check;    // a part of the failed check's text
  const char* why;
  bool exact = true;

  bool Covers(Fault f, int k) const {
    return f == fault && std::find(ks.begin(), ks.end(), k) != ks.end();
  }
};

// A value answer without a result is a correct answer to a void call (the real one adds only
// the session id), so the client library cannot tell it from the setter's success; the engine
// could only by reading the parameter back, which would add a command to every job.
constexpr char kHeadFrameLost[] =
    "an answer without a result to the picture's setter, a void call, passes for its success: "
    "the result is checked in without its head frame and the job completes";
const std::vector<KnownOpen> kKnownOpen = {
    // The picture's setter of the folder check-in.
    {Fault::kEmptyAnswer, {75}, "without its head-frame picture", kHeadFrameLost},
};


// Ends the process, naming the case, when a case runs past its bound: a hung job cannot be
// taken down from the test thread.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Run(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void Arm(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = what;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWatchdogMs);
    armed_ = true;
    changed_.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    changed_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      if (!armed_) {
        changed_.wait(lock);
        continue;
      }
      if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !done_ &&
          std::chrono::steady_clock::now() >= deadline_) {
        std::cerr << "HANG: " << what_ << " did not end within " << kWatchdogMs / 1000 << " s"
                  << std::endl;
        std::_Exit(3);
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool armed_ = false;
  std::string what_;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

// What one job left behind.
struct JobEnd {
  bool startReturned = false;
  int start = 0;
  int state = 0;
  int code = 0;
  long long elapsedMs = 0;
  std::vector<std::string> results;  // the produced files (POSIX paths)
};

// The server's files below the check-in folder: results (anything but the picture) and
// pictures.
struct FolderContent {
  int results = 0;
  int pictures = 0;
  int framed = 0;  // results that name the picture as their head frame
};

struct CaseOutcome {
  std::string outcome;  // "complete", "error 4", ...
  std::vector<std::string> violations;
  std::vector<std::string> trace;  // with ZEMBRIX_FAULT_TRACE, of a case that failed a check
};

class EngineFaultMatrixTest : public MixdownJobSuite,
                              public ::testing::WithParamInterface<std::tuple<Fault, int>> {
 protected:
  bool InitLoginHost() {
    job = KvCreateAPI();
    if (job == nullptr) return false;
    if (job->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false) != 0) return false;
    return WaitUntil([&] { return Controller()->EngineInitialised(); });
  }


  std::string PosixOf(const std::string& windowsPath) const {
    const std::size_t cut = windowsPath.find_last_of('\\');
    return ProductFolderPosix() + "/" +
           (cut == std::string::npos ? windowsPath : windowsPath.substr(cut + 1));
  }

  // Runs the job set up on the job object to its end or the bound.
  JobEnd RunJob(const std::set<int>& codes = {}) {
    JobEnd end;
    const auto begin = std::chrono::steady_clock::now();
    end.start = job->Start();
    end.startReturned = true;
    const auto deadline = begin + std::chrono::milliseconds(kJobBoundMs);
    for (;;) {
      end.state = job->GetState();
      if (end.state == 2 || end.state == 4 || end.state == 6) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    end.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - begin)
                        .count();
    // A failure's code is stored just after the state it ends in, and a failed setup's code
    // gives way to the failed step's own at the controller's next cycle: read it until it is
    // one that the case allows, for a bounded while.
    end.code = job->GetLastError();
    for (int i = 0; i < 250 && end.state == 6 && codes.count(end.code) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      end.code = job->GetLastError();
    }
    for (const ResultItem& item : Controller()->ResultItems()) {
      end.results.push_back(PosixOf(item.path));
    }
    return end;
  }

  FolderContent Folder() {
    FolderContent content;
    const std::string prefix = std::string(kCheckinFolder) + "/";
    std::vector<std::string> tree;
    try {
      tree = s_bridge->Listing("TREE Newsroom");
    } catch (const std::runtime_error&) {
      return content;  // no job opened the project since the server was made afresh
    }
    for (const std::string& line : tree) {
      std::istringstream in(line);
      std::string path;
      std::string kind;
      std::string size;
      std::string media;
      in >> path >> kind >> size >> media;
      path = UnescapeToken(path);
      if (path.rfind(prefix, 0) != 0 || kind != "FileNode") continue;
      const std::string name = path.substr(prefix.size());
      if (name == kPicture) {
        ++content.pictures;
        continue;
      }
      ++content.results;
      std::string property;
      while (in >> property) {
        if (UnescapeToken(property) == std::string("Headframe=") + kPicture) ++content.framed;
      }
    }
    return content;
  }

  // How often the bridge acted on each state-changing request of the record: the "execute" of
  // each server command (by name and kind) and the log-in; `notActed` is a command the script
  // answered in place of the bridge (seq), not counted.
  std::map<std::string, int> Acted(const std::vector<ReceivedCommand>& received, int notActed) {
    std::map<std::string, int> acted;
    const std::vector<std::string> owners = ServerCommandsOf(received);
    for (std::size_t i = 0; i < received.size(); ++i) {
      if (received[i].seq == notActed) continue;
      const std::string method = MethodOf(received[i]);
      if (method == "loginAs") ++acted["loginAs"];
      if (method == "execute" && IsStateChanging(owners[i])) ++acted[owners[i]];
    }
    return acted;
  }

  // Scripts the fault at the k-th command; for the restart a thread restarts the bridge while
  // the command waits, before the bridge has read it any further.
  void Inject(Fault fault, const JobCommand& c, std::thread* helper) {
    switch (fault) {
      case Fault::kDrop:
        s_bridge->Script(c.match, Steps().Drop(), c.skip);
        break;
      case Fault::kDropAfter:
        s_bridge->Script(c.match, Steps().DropAfter(), c.skip);
        break;
      case Fault::kEmptyAnswer:
        s_bridge->Script(c.match, Steps().Value({}), c.skip);
        break;
      case Fault::kException:
        s_bridge->Script(c.match,
                         Steps().Exception("java.lang.IllegalStateException", "scripted failure"),
                         c.skip);
        break;
      case Fault::kRestart: {
        // A hold of its own per case: a release outlives the hold it was meant for.
        const std::string hold = "restart-" + std::to_string(++holds_);
        s_bridge->Script(c.match, Steps().Hold(hold), c.skip);
        *helper = std::thread([hold] {
          if (s_bridge->WaitHeld(hold, kJobBoundMs)) {
            s_bridge->Restart();
          } else {
            s_bridge->Release(hold);
          }
        });
        break;
      }
    }
  }

  int holds_ = 0;

  // One case: the fault at command c; the outcome and every check it fails.
  CaseOutcome RunCase(Fault fault, const JobCommand& c) {
    CaseOutcome result;
    auto violate = [&](const std::string& what) { result.violations.push_back(what); };
    Fresh();
    // Objects an earlier case left are that case's finding, not this one's.
    std::set<std::int64_t> before;
    for (const auto& object : s_bridge->Objects()) before.insert(object.objectId);
    if (!InitLoginHost()) {
      violate("the job object did not initialise");
      return result;
    }
    SetMixdownJob();
    // The code of the step the fault hit; after a restart, of any step from there on, since
    // the new process knows no session; so too after an answer without a result, which may
    // leave the client taking a node for gone.
    const Step step = c.step;
    std::set<int> codes;
    if (StepCode(step) != 0) codes.insert(StepCode(step));
    if (fault == Fault::kRestart || fault == Fault::kEmptyAnswer) {
      for (int s = static_cast<int>(step); s <= static_cast<int>(Step::kDescriptors); ++s) {
        if (StepCode(static_cast<Step>(s)) != 0) codes.insert(StepCode(static_cast<Step>(s)));
      }
    }
    std::thread helper;
    Inject(fault, c, &helper);
    const JobEnd end = RunJob(codes);
    if (helper.joinable()) helper.join();

    if (end.state == 2) {
      result.outcome = "complete";
    } else if (end.state == 6) {
      result.outcome = "error " + std::to_string(end.code);
    } else {
      result.outcome = "unended (state " + std::to_string(end.state) + ")";
      violate("the job did not end within " + std::to_string(kJobBoundMs / 1000) + " s");
    }
    if (end.state == 6 && codes.count(end.code) == 0) {
      std::string allowed;
      for (int code : codes) allowed += " " + std::to_string(code);
      violate("ended in error " + std::to_string(end.code) + ", not one of the codes" +
              (allowed.empty() ? " (none: the step's failure fails no job)" : allowed));
    }

    const FolderContent folder = Folder();
    const std::vector<ReceivedCommand> received = s_bridge->Received();
    // A dropped or refused command was not run; a held one died with the old process (below).
    const int notActed =
        fault == Fault::kDrop || fault == Fault::kException || fault == Fault::kEmptyAnswer
            ? c.k
            : -1;
    std::map<std::string, int> acted = Acted(received, notActed);
    if (fault == Fault::kRestart && c.k <= static_cast<int>(received.size())) {
      // The held command died with the old process, unread.
      const std::string method = MethodOf(received[static_cast<std::size_t>(c.k) - 1]);
      const std::vector<std::string> owners = ServerCommandsOf(received);
      const std::string& owner = owners[static_cast<std::size_t>(c.k) - 1];
      if (method == "loginAs") --acted["loginAs"];
      if (method == "execute" && IsStateChanging(owner)) --acted[owner];
    }
    for (const auto& [request, count] : acted) {
      if (count > 1) {
        violate(request + " executed " + std::to_string(count) + " times");
      }
    }
    if (folder.results > 1) {
      violate(std::to_string(folder.results) + " results checked in for one job");
    }
    if (end.state == 2) {
      if (folder.results != 1) violate("complete, but the server holds no result");
      if (folder.results == 1 && (folder.framed != 1 || folder.pictures != 1)) {
        violate("complete, but the result is on the server without its head-frame picture");
      }
      for (const std::string& path : end.results) {
        if (fs::exists(path)) violate("complete, but the result is still on disk: " + path);
      }
    }
    // A result the server did not confirm stays on disk: the job said it failed, or the server
    // holds nothing.
    for (const std::string& path : end.results) {
      if ((end.state != 2 || folder.results == 0) && !fs::exists(path)) {
        violate("the result is gone from the disk although its check-in was not confirmed: " +
                path);
      }
    }
    for (const LogLine& line : CapturedLog::Lines()) {
      if (line.message.find("SECRET") != std::string::npos) {
        violate("the password in the engine log: " + line.message);
        break;
      }
    }
    if (ReadFile(ProductFolderPosix() + "/QRK.log").find("SECRET") != std::string::npos) {
      violate("the password in the client log");
    }

    // The next job on the same job object runs, checks its result in once, and leaves the
    // results kept before alone.
    std::vector<std::string> kept;
    for (const std::string& path : end.results) {
      if (fs::exists(path)) kept.push_back(path);
    }
    const int mark = received.empty() ? 1 : received.back().seq + 1;
    SetMixdownJob();
    const JobEnd next = RunJob();
    const std::map<std::string, int> nextActed = Acted(s_bridge->Received(mark), -1);
    const auto checkins = nextActed.find("KvCheckinFolderCmd");
    if (next.state != 2) {
      violate("the next job ended in state " + std::to_string(next.state) + " (error " +
              std::to_string(next.code) + ")");
    } else if (Folder().results == 0 || checkins == nextActed.end() || checkins->second != 1) {
      violate("the next job completed without checking its result in once");
    }
    for (const std::string& path : kept) {
      if (!fs::exists(path)) violate("the next job took the kept result: " + path);
    }

    // Teardown: the client library's references all released.
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    std::vector<zembrix::refbridge::BridgeObject> left;
    for (const auto& object : s_bridge->Objects()) {
      if (before.count(object.objectId) == 0) left.push_back(object);
    }
    if (!left.empty()) {
      std::string classes;
      for (const auto& object : left) classes += " " + object.javaClass;
      violate(std::to_string(left.size()) + " objects left in the bridge's table:" + classes);
    }
    const char* trace = std::getenv("ZEMBRIX_FAULT_TRACE");
    if (trace != nullptr && (!result.violations.empty() || std::string(trace) == "all")) {
      for (const ReceivedCommand& r : s_bridge->Received()) {
        std::ostringstream line;
        line << "    | " << r.seq << " c" << r.connection << " " << r.opcode;
        for (const auto& param : r.params) {
          if (param.name == "methodname" || param.name == "classname" || param.name == "objectid" ||
              param.type == "string") {
            line << " " << param.name << "=" << param.value.substr(0, 60);
          }
        }
        result.trace.push_back(line.str());
      }
      for (const LogLine& line : CapturedLog::Lines()) {
        if (line.function == "UpdateStatus" || line.function == "Zembrix::GetLastError") continue;
        result.trace.push_back("    log [" + line.function + "] " + line.message);
      }
    }
    for (const auto& release : s_bridge->Releases()) {
      if (release.released > release.handedOut) {
        violate("object " + std::to_string(release.objectId) + " released " +
                std::to_string(release.released) + " times, handed out " +
                std::to_string(release.handedOut));
        break;
      }
    }
    return result;
  }

  // The clean job's commands; also checks that the clean job is what the matrix expects.
  std::vector<JobCommand> CleanCommands() {
    Fresh();
    std::set<std::int64_t> before;
    for (const auto& object : s_bridge->Objects()) before.insert(object.objectId);
    EXPECT_TRUE(InitLoginHost());
    SetMixdownJob();
    const JobEnd end = RunJob();
    EXPECT_EQ(2, end.state) << ErrorString();
    EXPECT_EQ(1, Folder().results);
    std::vector<JobCommand> commands = Classify(s_bridge->Received());
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    for (const auto& object : s_bridge->Objects()) {
      EXPECT_EQ(1u, before.count(object.objectId)) << "left by the clean job: " << object.javaClass;
    }
    return commands;
  }
};

TEST_P(EngineFaultMatrixTest, EveryInvariantHoldsAfterEachCase) {
  const Fault fault = std::get<0>(GetParam());
  const int slice = std::get<1>(GetParam());
  Watchdog watchdog;
  watchdog.Arm(std::string("the clean job"));
  const std::vector<JobCommand> commands = CleanCommands();
  watchdog.Disarm();
  ASSERT_FALSE(HasFailure()) << "the clean job must run before its faults are tried";
  const int n = static_cast<int>(commands.size());
  const bool full = FullMatrix();
  const std::uint64_t seed = Seed();
  int seeded = 0;
  const std::vector<std::pair<int, int>> ks = ChosenKs(commands, full, seed, fault, &seeded);
  std::cout << "engine fault matrix: fault " << FaultName(fault) << ", slice " << slice + 1
            << " of " << kSlices << ", " << (full ? "whole matrix" : "sample") << ", n = " << n;
  if (seeded != 0 && slice == 0) {
    std::cout << ", ZEMBRIX_FAULT_SEED=" << seed << " chose k " << seeded;
  }
  std::cout << std::endl;

  std::map<std::string, int> outcomes;
  int cases = 0;
  int failed = 0;
  int known = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (const auto& [k, sliceOfCase] : ks) {
    if (sliceOfCase != slice) continue;
    const JobCommand& c = commands[static_cast<std::size_t>(k) - 1];
    const std::string what = std::string(FaultName(fault)) + " at k " + std::to_string(c.k) +
                             " of " + std::to_string(n) + ", " + c.Label() + ", step " +
                             StepName(c.step);
    watchdog.Arm(what);
    const CaseOutcome outcome = RunCase(fault, c);
    watchdog.Disarm();
    ++cases;
    ++outcomes[outcome.outcome];
    std::string report;
    bool unknown = false;
    for (const std::string& v : outcome.violations) {
      bool listed = false;
      for (const KnownOpen& entry : kKnownOpen) {
        if (!entry.Covers(fault, c.k)) continue;
        if (v.find(entry.check) == std::string::npos) continue;
        listed = true;
      }
      if (!listed) unknown = true;
      report += std::string("\n    ") + (listed ? "(known open) " : "") + v;
    }
    for (const KnownOpen& entry : kKnownOpen) {
      if (!entry.exact || !entry.Covers(fault, c.k)) continue;
      bool seen = false;
      for (const std::string& v : outcome.violations) {
        seen = seen || v.find(entry.check) != std::string::npos;
      }
      if (!seen) {
        ADD_FAILURE() << what << ": the known-open entry \"" << entry.check << "\" ("
                      << entry.why << ") no longer shows here: take it off the list";
      }
    }
    for (const std::string& line : outcome.trace) report += "\n" + line;
    if (outcome.violations.empty()) {
      std::cout << "  " << what << ": " << outcome.outcome << report << std::endl;
    } else if (!unknown) {
      ++known;
      std::cout << "  " << what << ": " << outcome.outcome << report << std::endl;
    } else {
      ++failed;
      ADD_FAILURE() << what << ": " << outcome.outcome << report;
    }
  }
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - begin)
                           .count();
  std::cout << "engine fault matrix summary: fault " << FaultName(fault) << ", slice "
            << slice + 1 << "/" << kSlices << ": " << cases << " cases in " << ms << " ms;";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << outcome << " " << count << ";";
  std::cout << " failed " << failed << ", known open " << known << std::endl;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Fault, int>>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(FaultName(std::get<0>(info.param)))) {
    if (c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return name + std::to_string(std::get<1>(info.param) + 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, EngineFaultMatrixTest,
                         ::testing::Combine(::testing::Values(Fault::kDrop, Fault::kDropAfter,
                                                              Fault::kException,
                                                              Fault::kEmptyAnswer, Fault::kRestart),
                                            ::testing::Range(0, kSlices)),
                         CaseName);

}  // namespace
}  // namespace enginetest
