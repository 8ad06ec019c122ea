// The fault matrix's runs: one ctest test per group of rows (so that ctest -j runs them side by
// side), each with a reference bridge of its own and each case in a child process, the same
// test binary running FaultMatrixChild for the one case the environment names.
//
// ZEMBRIX_FAULT_MATRIX=full runs every command of every operation; otherwise the sample: the
// first command, the last and one chosen by ZEMBRIX_FAULT_SEED (default: from the time; every
// run prints it, so that a failure can be replayed with the same seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/process_spawn.h"
#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/fault_matrix/FaultMatrix.h"
#include "tests/fault_matrix/Operations.h"
#include "tests/qrk_proxies_integration/BusyConnections.h"
#include "tests/refbridge/RefBridge.h"

namespace vyrqrk::faultmatrix {

namespace fs = std::filesystem;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::Steps;

// Socket and protocol failures of the connection (200-209), a lost connection, a failure to
// communicate with the bridge.
const std::vector<int> kConnectionCodes = {200, 201, 202, 203, 204, 205, 206, 207, 208,
                                           209, 313, 318};

const std::vector<FaultKind>& FaultKinds() {
  static const std::vector<FaultKind> kinds = [] {
    std::vector<int> restart = kConnectionCodes;
    restart.push_back(319);  // handles of the bridge that ended
    return std::vector<FaultKind>{
        {Fault::kNone, "clean", false, {}},
        {Fault::kDrop, "drop", true, kConnectionCodes},
        {Fault::kDropAfter, "drop-after", true, kConnectionCodes},
        {Fault::kException, "exception", true, {537}},  // java.lang.IllegalStateException
        {Fault::kWrongKind, "wrong-kind", true, {318}},  // a connect packet from the bridge
        {Fault::kBusy, "busy", false, {315}},
        {Fault::kRestart, "restart", true, restart},
    };
  }();
  return kinds;
}

const FaultKind& KindOf(Fault fault) {
  for (const FaultKind& kind : FaultKinds()) {
    if (kind.fault == fault) return kind;
  }
  return FaultKinds().front();
}

const FaultKind* KindNamed(const std::string& name) {
  for (const FaultKind& kind : FaultKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

// Faults still open, and outcomes the library gives by its own rules that the checks would flag;
// a change that mends one removes its row, and the matrix then holds the mend in place.
const std::vector<KnownFault>& KnownFaults() {
  static const std::vector<KnownFault> known = {
      // With exceptions off, a step whose object creation failed leaves that object without
      // its remote object, and the next step reports it invalid (314) in place of the first
      // failure, as the framework gives for a call on an invalid object; nothing more is sent.
      {"CNodeCollection::GetNextProperties", "*", "unexpected-failure",
       "a failed resolve leaves the collection invalid; the cursor's step reports 314"},
      {"CWorkspaceNode::AddProject", "*", "unexpected-failure",
       "a failed temporary project node is reported invalid (314) by the adding step"},
      {"CCommandObject::GetStaticField", "busy", "wrong-value",
       "no connection: an unbound proxy and no error (as its header documents)"},
      // A nested call inside a callback gets an answer of the wrong kind: the listener's call
      // fails with 318 and the connection is out of step (the real answer may still come), so
      // the callback cannot be answered and the outer command ends with 207.
      {"COperationEvent::*", "wrong-kind", "unexpected-failure",
       "the outer command ends with 207 after the listener's call got 318"},
      {"CFileOperationEvent::*", "wrong-kind", "unexpected-failure",
       "the outer command ends with 207 after the listener's call got 318"},
      {"CUserEvent::*", "wrong-kind", "unexpected-failure",
       "the outer command ends with 207 after the listener's call got 318"},
  };
  return known;
}

namespace {
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

// "*" alone or at the end of a pattern stands for any text.
bool Matches(const std::string& pattern, const std::string& text) {
  if (!pattern.empty() && pattern.back() == '*') {
    return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  }
  return pattern == text;
}
}  // namespace

bool IsKnown(const std::string& operation, const std::string& fault,
             const std::string& violation) {
  // ZEMBRIX_FAULT_KNOWN=none: every violation fails.
  const std::string known = Environment("ZEMBRIX_FAULT_KNOWN");
  if (known == "none") return false;
  for (const KnownFault& k : KnownFaults()) {
    if (Matches(k.operation, operation) && Matches(k.fault, fault) &&
        Matches(k.violation, violation)) {
      return true;
    }
  }
  return false;
}

namespace {

constexpr int kOperationBoundMs = 30000;  // a hang bound, generous for the sanitizers
constexpr DWORD kChildBoundMs = 90000;
constexpr const char* kCaseVariable = "ZEMBRIX_FAULT_CASE";
constexpr const char* kBridgeVariable = "ZEMBRIX_FAULT_BRIDGE";

std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The word a script matches a command by: op code, and method name where it has one.
std::string MatchOf(const ReceivedCommand& command) {
  const auto* method = command.Find("methodname");
  return method == nullptr ? command.opcode : command.opcode + "/" + method->value;
}

// Requests whose second execution would change the server once more.
bool IsStateChanging(const ReceivedCommand& command) {
  static const std::vector<std::string> opcodes = {"register", "unregister", "execstream"};
  if (std::find(opcodes.begin(), opcodes.end(), command.opcode) != opcodes.end()) return true;
  const auto* method = command.Find("methodname");
  if (method == nullptr) return false;
  static const std::vector<std::string> prefixes = {"set",   "add",     "remove", "delete",
                                                    "put",   "execute", "login",  "logout",
                                                    "write", "create",  "close"};
  for (const std::string& prefix : prefixes) {
    if (method->value.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

Steps StepsOf(Fault fault) {
  switch (fault) {
    case Fault::kDrop:
      return Steps().Drop();
    case Fault::kDropAfter:
      return Steps().DropAfter();
    case Fault::kException:
      return Steps().Exception("java.lang.IllegalStateException", "injected fault");
    case Fault::kWrongKind:
      return Steps().InPacket(bridge::kClassIdConnectPacket);
    case Fault::kRestart:
      return Steps().Hold("restart");
    default:
      return Steps();
  }
}

// ---------------------------------------------------------------------------------------------
// The child: one case, its outcome written to the verdict file of the case's folder.

class Verdict {
 public:
  explicit Verdict(const fs::path& file) : m_out(file) {}
  template <class T>
  void Put(const char* key, const T& value) {
    m_out << key << ' ' << value << '\n';
    m_out.flush();
  }

 private:
  std::ofstream m_out;
};

int LastCode() {
  return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
}

std::string LastTrace() {
  const CVyrException e = CVyrExceptionHandler::GetInstance()->GetLastException();
  return Narrow(e.GetErrorMessage()) + "\n" + Narrow(e.GetErrorDescription()) + "\n" +
         Narrow(e.GetStackTrace());
}

int LastSeq(RefBridge& bridge) {
  const auto received = bridge.Received();
  return received.empty() ? 0 : received.back().seq;
}

// The exception a failure is thrown as: the class its code names, else its family's. A Java
// failure of a nested call comes out of the outer call mapped again by its code, which keeps
// the 2xx and 3xx classes and makes any other code a general failure with the code kept.
std::string ThrownAs(const CVyrException& e) {
  const auto is = [&](bool leaf) {
    if (leaf) return std::string("as-its-class");
    const int code = e.GetErrorCode();
    if (code >= 500 && dynamic_cast<const CGeneralFailureException*>(&e) != nullptr) {
      return std::string("remapped-by-an-outer-call");
    }
    return std::string("of-another-class");
  };
#define VYR_CLASS_OF(code, type) \
  case code:                     \
    return is(dynamic_cast<const type*>(&e) != nullptr);
  switch (e.GetErrorCode()) {
    VYR_CLASS_OF(200, CSocketException)
    VYR_CLASS_OF(201, CSocketAlreadyConnectedException)
    VYR_CLASS_OF(202, CSocketCloseException)
    VYR_CLASS_OF(203, CSocketConnectException)
    VYR_CLASS_OF(204, CSocketInitException)
    VYR_CLASS_OF(205, CSocketInvalidException)
    VYR_CLASS_OF(206, CSocketIOException)
    VYR_CLASS_OF(207, CSocketNotConnectedException)
    VYR_CLASS_OF(208, CSocketShutdownException)
    VYR_CLASS_OF(209, CProtocolException)
    VYR_CLASS_OF(313, CConnectionLostException)
    VYR_CLASS_OF(314, CInvalidObjectException)
    VYR_CLASS_OF(315, CNoConnectionAvailableException)
    VYR_CLASS_OF(318, CCommunicationException)
    VYR_CLASS_OF(319, CInvalidQRKSessionException)
    VYR_CLASS_OF(519, CNullPointerException)
    VYR_CLASS_OF(526, CIllegalArgumentException)
    case 537: {
      const auto* java = dynamic_cast<const CIllegalStateException*>(&e);
      return is(java != nullptr &&
                Narrow(java->GetClassPath()) == "java.lang.IllegalStateException");
    }
    default: {
      const int code = e.GetErrorCode();
      if (code >= 200 && code < 300) return is(dynamic_cast<const CSocketException*>(&e));
      if (code >= 300 && code < 400) return is(dynamic_cast<const CQRKException*>(&e));
      if (code >= 500 && code < 600) return is(dynamic_cast<const CJavaException*>(&e));
      return is(true);
    }
  }
#undef VYR_CLASS_OF
}

// A second thread of the host: a steady series of clean reads (a node's name, and in turn its
// parent's through a new proxy) on a connection of its own while the case's operation meets its
// fault on the other. It holds that connection as an outer call would, so that it never takes
// the case's connection from the pool between two calls (where a close that the bridge sent
// after an answer may be met by any thread); after a failure it gives it back and takes a new
// one, with a new node, as a host would start over.
class SecondThread {
 public:
  static constexpr const char* kName = "a.mxf";
  static constexpr const char* kParent = "media";

  // Returns once the thread holds its connection and its first read is done; the pool's idle
  // connection stays the one the case's set-up and operation take, as in their clean run.
  void Start(bool fillReleaseQueue) {
    m_fillReleaseQueue = fillReleaseQueue;
    CAutoConnection idle;
    idle.GetConnection();
    m_thread = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
  }
  bool StartedCleanly() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_startCode == 0;
  }
  int StartCode() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_startCode;
  }
  void Go() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_go = true;
    m_changed.notify_all();
  }
  // Set just before the bridge restarts: a call that ends after it may meet the restart; and
  // once it has: a call that starts after it meets the new process only.
  void RestartComing() { m_restartComing.store(true); }
  void Restarted() { m_restarted.store(true); }
  // Ends the series; after a restart it goes on until a read succeeds again (within a bound).
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      m_changed.notify_all();
    }
    m_thread.join();
  }

  // "ok" or the first violation: "<kind> <detail>", detail as one token.
  std::string Verdict(bool restart) const {
    bool restarted = false;
    bool recovered = false;
    int failuresAfterRestart = 0;
    for (const Call& call : m_calls) {
      const std::string what = "call " + std::to_string(&call - m_calls.data() + 1) + " of " +
                               std::to_string(m_calls.size()) + ": code " +
                               std::to_string(call.code) + ", \"" + call.value + "\" for \"" +
                               call.expected + "\"";
      const bool right = call.code == 0 && call.value == call.expected;
      if (call.code == 0 && !right) return Token("second-thread-wrong-value", what);
      restarted = restarted || call.endedAfterRestartCame;
      if (!restarted || !restart) {
        if (!right) return Token("second-thread-failed", what + " (its connection had no fault)");
        continue;
      }
      // A read that overlapped the restart may have been served by the process of before.
      if (right) {
        recovered = recovered || call.startedAfterRestart;
        continue;
      }
      if (recovered) return Token("second-thread-failed-again", what + " after it recovered");
      const auto& codes = KindOf(Fault::kRestart).codes;
      if (std::find(codes.begin(), codes.end(), call.code) == codes.end()) {
        return Token("second-thread-failed", what + " around the restart");
      }
      ++failuresAfterRestart;
    }
    if (restarted && !recovered) {
      return Token("second-thread-not-recovered",
                   std::to_string(failuresAfterRestart) + " failures after the restart, no success");
    }
    if (failuresAfterRestart > kFailuresAroundRestart) {
      return Token("second-thread-failed",
                   std::to_string(failuresAfterRestart) + " failures around the restart");
    }
    return "ok";
  }
  std::size_t Calls() const { return m_calls.size(); }
  int Failures() const {
    int n = 0;
    for (const Call& call : m_calls) n += call.code != 0 ? 1 : 0;
    return n;
  }

 private:
  // The read in flight when the connection is reset, the thread's first call on a new
  // connection (319 by rule, unless the case's thread met the new session first), the old
  // node's refusal (319), a new node's look-up: a few, with room for the sanitizers' pace.
  static constexpr int kFailuresAroundRestart = 6;
  static constexpr int kReadsAfterRecovery = 3;
  static constexpr int kAttemptsAfterStop = 50;

  struct Call {
    int code;
    std::string value;
    const char* expected;
    bool endedAfterRestartCame;
    bool startedAfterRestart;
  };

  static std::string Token(const std::string& kind, const std::string& detail) {
    return kind + " " + zembrix::refbridge::EscapeToken(detail);
  }

  // The thread's connection and its node, afresh; the code of the failure, 0 when both came.
  int TakeConnection() {
    m_node = CNode();
    m_connection.reset();
    CVyrExceptionHandler::GetInstance()->ClearLastException();
    try {
      m_connection = std::make_unique<CAutoConnection>();
      if (m_connection->GetConnection() == nullptr) return 315;
      m_node = FindNode("Demo", "media/a.mxf");
    } catch (const CVyrInternalExceptionBase& e) {
      // A new connection that meets a new session reports it (319) as it is made.
      m_connection.reset();
      return e.GetCode() == 0 ? -1 : e.GetCode();
    } catch (const CVyrException& e) {
      return e.GetErrorCode() == 0 ? -1 : e.GetErrorCode();
    }
    const int code = LastCode();
    if (code != 0 || !m_node.IsValid()) return code != 0 ? code : 314;
    return 0;
  }

  void Read() {
    const bool startedAfterRestart = m_restarted.load();
    // Every other read is of the node's parent.
    const bool ofParent = m_calls.size() % 2 == 1;
    int code = 0;
    std::string value;
    if (m_connection == nullptr) {
      code = TakeConnection();
    }
    if (code == 0) {
      CVyrExceptionHandler::GetInstance()->ClearLastException();
      try {
        if (ofParent) {
          // A new proxy each time, given up at once: the same remote folder that the case's
          // set-up may hold too, one more record in the shared release queue.
          const CNode parent = m_node.GetParent();
          code = LastCode();
          if (code == 0) value = Narrow(parent.GetName());
        } else {
          value = Narrow(m_node.GetName());
        }
        if (code == 0) code = LastCode();
      } catch (const CVyrException& e) {
        // Another thread's case runs with exceptions on, which holds for every thread.
        code = e.GetErrorCode() == 0 ? -1 : e.GetErrorCode();
      } catch (...) {
        code = -1;
      }
    }
    if (code != 0) {
      // Started over on a new connection with a new node.
      m_node = CNode();
      m_connection.reset();
    }
    m_calls.push_back(
        {code, value, ofParent ? kParent : kName, m_restartComing.load(), startedAfterRestart});
  }

  // Objects of its own, given up at once, so that the release queue that all threads share
  // holds one record less than a command carries: the next release of either thread makes the
  // next command of either carry the queue, the case's faulted one too.
  int FillReleaseQueue() {
    CBulkReleaseManager* queue = CVyrConnectionManager::GetInstance()->GetBulkReleaseManager();
    while (!queue->MayCarry(bridge::kPiggyBackMargin + 1)) {
      CTolvexBaseObject list =
          CTolvexBaseObject::CreateObject(CStringVariant("java.util.ArrayList"));
      if (!list.IsValid() || LastCode() != 0) return LastCode() != 0 ? LastCode() : 314;
    }
    return 0;
  }

  void Run() {
    int code = TakeConnection();
    if (code == 0 && m_fillReleaseQueue) code = FillReleaseQueue();
    if (code == 0) Read();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_startCode = code != 0 ? code : m_calls.back().code;
      m_calls.clear();
      m_started = true;
      m_changed.notify_all();
      if (m_startCode != 0) {
        m_node = CNode();
        m_connection.reset();
        return;
      }
    }
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [this] { return m_go || m_stop; });
    }
    int afterStop = 0;
    int rightSince = 0;
    for (;;) {
      bool stop;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        stop = m_stop;
      }
      if (stop) {
        // A few reads after the case's thread is done, on their connection as it is left; after
        // a restart on until it reads right a few times in a row, within a bound.
        const bool settled = afterStop >= kReadsAfterRecovery &&
                             (!m_restartComing.load() || rightSince >= kReadsAfterRecovery);
        if (settled || afterStop++ > kAttemptsAfterStop) break;
      }
      Read();
      rightSince = m_calls.back().code == 0 ? rightSince + 1 : 0;
      // A short breath between reads: the case's thread keeps the processor it needs.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    m_node = CNode();
    m_connection.reset();
  }

  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_fillReleaseQueue = false;
  bool m_started = false;
  bool m_go = false;
  bool m_stop = false;
  int m_startCode = 0;
  std::atomic<bool> m_restartComing{false};
  std::atomic<bool> m_restarted{false};
  // The thread's own, read by others only after Stop.
  std::unique_ptr<CAutoConnection> m_connection;
  CNode m_node;
  std::vector<Call> m_calls;
};

void RunChild(const std::string& caseLine, const std::string& bridgeLine) {
  // case: <row> <fault> <match|-> <skip> <folder> <exceptions on|off> <second thread on|off>
  const std::vector<std::string> c = Words(caseLine);
  const std::vector<std::string> b = Words(bridgeLine);
  ASSERT_EQ(7u, c.size()) << caseLine;
  const bool exceptions = c[5] == "on";
  const bool secondThread = c[6] == "on";
  ASSERT_EQ(2u, b.size()) << bridgeLine;
  const fs::path dir = c[4];
  // A sanitizer's report goes to this file too; the parent reads it.
  std::freopen((dir / "stderr").string().c_str(), "w", stderr);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  Verdict verdict(dir / "verdict");
  const Row& row = Rows().at(std::stoul(c[0]));
  const FaultKind* kind = KindNamed(c[1]);
  ASSERT_NE(nullptr, kind);

  RefBridge bridge;
  bridge.Attach(std::stoi(b[0]), std::stoi(b[1]));
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", b[0].c_str());
  const std::string log = zembrix::platform::ToWindowsPath((dir / "client.log").string());
  CQRKMain* main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(log.c_str()),
                                              CVyrExceptionHandler::LEVEL_DEBUG);
  ASSERT_NE(nullptr, main);
  main->EnableExceptions(false);
  main->EnableLogFile(true, CStringVariant(log.c_str()));
  ResetServer();

  {
    std::unique_ptr<SecondThread> second;
    std::string secondConnection;
    if (secondThread) {
      second = std::make_unique<SecondThread>();
      // Not before a drop right after an answer: a command that the case's thread writes in the
      // instant between that answer and the close is lost whole, and with it the queue it
      // would carry (the releases are sent once, never again on a guess); the plain call
      // afterwards waits for the close for the same reason.
      second->Start(kind->fault != Fault::kDropAfter);
      verdict.Put("second-start", second->StartCode());
      // Its read was the last command: the fault is aimed at every connection but its own.
      const auto received = bridge.Received();
      if (second->StartedCleanly() && !received.empty()) {
        secondConnection = "!" + std::to_string(received.back().connection);
      }
    }
    Scene scene;
    row.setUp(scene);
    verdict.Put("setup", LastCode());
    CVyrExceptionHandler::GetInstance()->ClearLastException();
    verdict.Put("mark", LastSeq(bridge) + 1);

    const int dropsBefore = std::stoi(bridge.Command("DROPPED"));
    if (c[2] != "-") {
      bridge.Script(c[2], StepsOf(kind->fault), std::stoi(c[3]), secondConnection);
    }
    if (second) second->Go();
    std::unique_ptr<testing::BusyConnections> busy;
    if (kind->fault == Fault::kBusy) busy = std::make_unique<testing::BusyConnections>();

    std::promise<void> ran;
    std::promise<void> goOn;
    std::promise<void> finished;
    std::string value;
    int code = 0;
    int end = 0;
    std::string trace;
    int plainCode = -1;
    int reuseCode = -1;
    std::string plainValue;
    // The control connection is one; the worker and this thread take turns on it.
    std::mutex control;
    std::string thrown = "-";
    std::thread worker([&] {
      if (exceptions) {
        // A failure must reach the caller as the exception of its code's class.
        main->EnableExceptions(true);
        try {
          value = row.run(scene);
          code = LastCode();
          if (code != 0) thrown = "not-thrown";
        } catch (const CVyrException& e) {
          code = e.GetErrorCode();
          thrown = ThrownAs(e);
          if (code == 0) thrown = "without-a-code";
        } catch (...) {
          code = -1;
          thrown = "foreign";
        }
        main->EnableExceptions(false);
      } else {
        value = row.run(scene);
        code = LastCode();
      }
      trace = LastTrace();
      {
        std::lock_guard<std::mutex> lock(control);
        end = LastSeq(bridge);
      }
      if (code == 0 && row.check) {
        const std::string checked = row.check(scene);
        code = LastCode();
        value = value.empty() ? checked : value + "|" + checked;
      }
      ran.set_value();
      goOn.get_future().wait();
      // The pool, on the same thread, after the fault.
      const auto plainCall = [&] {
        CVyrExceptionHandler::GetInstance()->ClearLastException();
        CTolvexBaseObject list =
            CTolvexBaseObject::CreateObject(CStringVariant("java.util.ArrayList"));
        plainValue = list.IsValid() ? Narrow(list.ToString()) : "<invalid>";
        plainCode = LastCode();
      };
      plainCall();
      // After a restart the thread's first call reports the new session (319) by rule; the
      // pool must serve the one after it.
      if (kind->fault == Fault::kRestart && plainCode == 319) plainCall();
      if (kind->fault == Fault::kRestart && scene.node.IsValid()) {
        // The set-up's node belongs to the bridge that ended: using it again must be refused
        // (319) before its id reaches the new bridge, where it may name another object.
        CVyrExceptionHandler::GetInstance()->ClearLastException();
        scene.node.GetName();
        reuseCode = LastCode();
      }
      finished.set_value();
    });
    std::future<void> ranFuture = ran.get_future();
    if (kind->fault == Fault::kRestart) {
      // The bridge becomes a new process while it holds command k.
      const auto bound = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(kOperationBoundMs);
      while (std::chrono::steady_clock::now() < bound &&
             ranFuture.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        std::lock_guard<std::mutex> lock(control);
        if (bridge.WaitHeld("restart", 50)) {
          if (second) second->RestartComing();
          bridge.Restart();
          if (second) second->Restarted();
          break;
        }
      }
    }
    if (ranFuture.wait_for(std::chrono::milliseconds(kOperationBoundMs)) !=
        std::future_status::ready) {
      verdict.Put("hang", 1);
      std::_Exit(3);  // the worker cannot be joined
    }
    // A fault whose command never came must not hit the calls after the operation.
    const std::string unapplied = bridge.Command("DISARM");
    verdict.Put("unapplied", unapplied);
    if ((kind->fault == Fault::kDrop || kind->fault == Fault::kDropAfter) && unapplied == "0") {
      // A drop after the answer may close the connection only after the operation has put it
      // back in the pool; the plain call checks the pool once the close has happened, as a
      // later call would meet it, not in the instant between.
      try {
        bridge.Command("AWAIT-DROPPED " + std::to_string(dropsBefore + 1) + " 5000");
      } catch (const std::exception&) {
        // Left to the checks: the plain call meets what it meets.
      }
    }
    busy.reset();
    goOn.set_value();
    if (finished.get_future().wait_for(std::chrono::milliseconds(kOperationBoundMs)) !=
        std::future_status::ready) {
      verdict.Put("hang-plain", 1);
      std::_Exit(3);
    }
    worker.join();
    if (second) {
      second->Stop();
      verdict.Put("second-thread", second->Verdict(kind->fault == Fault::kRestart));
      verdict.Put("second-calls", second->Calls());
      verdict.Put("second-failures", second->Failures());
    }
    verdict.Put("end", end);
    verdict.Put("code", code);
    verdict.Put("thrown", thrown);
    verdict.Put("value", zembrix::refbridge::EscapeToken(value.empty() ? "<empty>" : value));
    verdict.Put("plain", plainCode == 0 && plainValue == "[]" ? 0 : plainCode == 0 ? -1
                                                                                  : plainCode);
    if (reuseCode != -1) verdict.Put("reuse", reuseCode);
    verdict.Put("credential-in-trace",
                trace.find(kPassword) != std::string::npos ? 1 : 0);
  }
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
  CQRKFactory::InvalidateQRKMain();
  verdict.Put("done", 1);
}

}  // namespace

TEST(FaultMatrixChild, RunsTheCaseOfTheEnvironment) {
  const std::string caseLine = Environment(kCaseVariable);
  if (caseLine.empty()) GTEST_SKIP() << "runs only as a child of the fault matrix";
  RunChild(caseLine, Environment(kBridgeVariable));
}

// ---------------------------------------------------------------------------------------------
// The parent: cases of one group, their checks and counts.

namespace {

struct CaseReport {
  std::string outcome;                  // "success", "failure <code>", or a violation's kind
  std::vector<std::string> violations;  // kinds: crash, sanitizer, hang, wrong-value, ...
  std::vector<std::string> details;
  int mark = 0;
  int end = 0;
  bool unapplied = false;  // the faulted command never came
  bool refusedLeft = false;  // references stayed that an answer the client refused handed out
  bool remapped = false;     // a nested call's Java failure thrown as a general failure
  bool recordedOnly = false;  // with exceptions on, the right value and a failure recorded
  std::string reuse;          // the code of the set-up's node used again after a restart
  bool secondThread = false;  // a second thread read on its own connection meanwhile
  int secondCalls = 0;
  int secondFailures = 0;     // its reads that failed (only around a restart, by right)
};

struct CleanRun {
  std::vector<ReceivedCommand> commands;
  std::map<std::string, int> stateChanging;  // executions per match word
  bool usable = false;
};

class Matrix {
 public:
  Matrix(RefBridge& bridge, std::uint32_t seed, bool full, bool cleanOnly)
      : m_bridge(bridge), m_seed(seed), m_full(full), m_cleanOnly(cleanOnly) {
#if defined(_WIN32)
    wchar_t exe[MAX_PATH];
    m_exe = fs::path(std::wstring(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH)));
#else
    m_exe = fs::read_symlink("/proc/self/exe");
#endif
    m_root = fs::temp_directory_path() /
             ("fault-matrix-" + std::to_string(std::random_device()()));
    fs::create_directories(m_root);
  }
  ~Matrix() {
    std::error_code ec;
    if (m_failures == 0) {
      fs::remove_all(m_root, ec);
    } else {
      std::cout << "[fault matrix] the failed cases' folders: " << m_root.string() << "\n";
    }
  }

  void RunRow(std::size_t index) {
    const Row& row = Rows()[index];
    CleanRun clean;
    CaseReport cleanReport = RunCase(index, KindOf(Fault::kNone), "-", 0, nullptr);
    if (cleanReport.violations.empty()) {
      const auto received = m_bridge.Received(cleanReport.mark);
      const auto executed = m_bridge.Executed(cleanReport.mark);
      for (std::size_t i = 0; i < received.size(); ++i) {
        if (received[i].seq > cleanReport.end) break;
        clean.commands.push_back(received[i]);
        if (IsStateChanging(received[i])) clean.stateChanging[MatchOf(received[i])] += executed[i];
      }
      clean.usable = !clean.commands.empty();
    }
    Count(row.operation, KindOf(Fault::kNone), 0, false, cleanReport);
    if (m_cleanOnly) return;
    if (!clean.usable) {
      if (cleanReport.violations.empty()) ++m_rowsWithoutCommands;
      return;
    }
    m_commands += clean.commands.size();
    const int n = static_cast<int>(clean.commands.size());
    for (const FaultKind& kind : FaultKinds()) {
      if (kind.fault == Fault::kNone) continue;
      if (!kind.perCommand) {
        for (bool exceptions : Modes(index, kind, 0)) {
          Count(row.operation, kind, 0, exceptions,
                RunCase(index, kind, "-", 0, &clean, exceptions));
        }
        continue;
      }
      for (int k : CommandsToFault(n, index, kind)) {
        // The script matches k by its word, after the earlier commands with the same word.
        const std::string match = MatchOf(clean.commands[k - 1]);
        int skip = 0;
        for (int i = 0; i + 1 < k; ++i) skip += MatchOf(clean.commands[i]) == match ? 1 : 0;
        for (bool exceptions : Modes(index, kind, k)) {
          const bool second = WithSecondThread(index, kind, k, exceptions);
          Count(row.operation, kind, k, exceptions,
                RunCase(index, kind, match, skip, &clean, exceptions, second));
        }
      }
    }
  }

  // With exceptions off (the preset result and the last error) or on (the thrown exception):
  // the whole matrix runs both, a sample one chosen by its seed.
  std::vector<bool> Modes(std::size_t row, const FaultKind& kind, int k) const {
    if (m_full) return {false, true};
    std::mt19937 random(m_seed ^ static_cast<std::uint32_t>(row * 104723 + k * 7907 + 17) ^
                        static_cast<std::uint32_t>(kind.fault) * 7919u);
    return {random() % 2 == 1};
  }

  // A second thread reading on a connection of its own while the operation meets a fault that
  // concerns its connection or the whole bridge: in every such case of the whole matrix, in a
  // fifth of the sample's, chosen by its seed.
  bool WithSecondThread(std::size_t row, const FaultKind& kind, int k, bool exceptions) const {
    if (!kind.perCommand) return false;
    if (m_full) return true;
    std::mt19937 random(m_seed ^ static_cast<std::uint32_t>(row * 15485863 + k * 3571 + 5) ^
                        static_cast<std::uint32_t>(kind.fault) * 65537u ^
                        (exceptions ? 0x9E3779B9u : 0u));
    return random() % 5 == 0;
  }

  std::set<int> CommandsToFault(int n, std::size_t row, const FaultKind& kind) const {
    std::set<int> ks;
    if (m_full) {
      for (int k = 1; k <= n; ++k) ks.insert(k);
      return ks;
    }
    std::mt19937 random(m_seed ^ static_cast<std::uint32_t>(row * 7919 + 31) ^
                        static_cast<std::uint32_t>(kind.fault) * 104729u);
    ks.insert(1);
    ks.insert(n);
    ks.insert(1 + static_cast<int>(random() % static_cast<std::uint32_t>(n)));
    return ks;
  }

  void PrintSummary(const std::string& group) const {
    std::ostringstream out;
    out << "[fault matrix] group " << group << ": " << m_rows << " operations, "
        << m_commands << " bridge commands, " << m_cases << " cases ("
        << (m_full ? "whole matrix" : "sample") << ", seed " << m_seed << ")\n";
    for (const auto& [fault, outcomes] : m_counts) {
      out << "[fault matrix]   " << fault << ":";
      for (const auto& [outcome, count] : outcomes) out << " " << outcome << "=" << count;
      out << "\n";
    }
    if (m_restartedChildren > 0) {
      out << "[fault matrix] children started once more: " << m_restartedChildren << "\n";
    }
    for (const std::string& line : m_known) out << "[fault matrix] known open: " << line << "\n";
    std::cout << out.str() << std::flush;
  }

  int Failures() const { return m_failures; }
  void NoteRow() { ++m_rows; }

 private:
  CaseReport RunCase(std::size_t index, const FaultKind& kind, const std::string& match,
                     int skip, const CleanRun* clean, bool exceptions = false,
                     bool secondThread = false) {
    const Row& row = Rows()[index];
    CaseReport report;
    const fs::path dir = m_root / ("case-" + std::to_string(++m_cases));
    fs::create_directories(dir);
    m_bridge.Clear();
    m_bridge.Command("RESET-SERVER");
    std::set<std::int64_t> before;
    for (const auto& object : m_bridge.Objects()) before.insert(object.objectId);

    const std::string caseLine = std::to_string(index) + " " + kind.name + " " + match + " " +
                                 std::to_string(skip) + " " + dir.string() +
                                 (exceptions ? " on" : " off") + (secondThread ? " on" : " off");
    SetEnvironmentVariableA(kCaseVariable, caseLine.c_str());
    SetEnvironmentVariableA(kBridgeVariable, (std::to_string(m_bridge.Port()) + " " +
                                              std::to_string(m_bridge.ControlPort()))
                                                 .c_str());
    std::u16string commandLine = u"\"" + zembrix::platform::ToWindowsPathW(m_exe.string()) +
                                 u"\" --gtest_filter=FaultMatrixChild.*";
    DWORD exitCode = 0;
    // Under load wine now and then fails to start a program, or ends it before the program's own
    // code runs (no output at all): a child that left not even its stderr file never reached its
    // case and touched neither the bridge nor the library, so it is started once more.
#if defined(_WIN32)
    constexpr int kStarts = 2;
#else
    constexpr int kStarts = 1;
#endif
    for (int start = 1; start <= kStarts; ++start) {
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION process{};
      if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        const DWORD error = GetLastError();
        if (start < kStarts) {
          std::cout << "[fault matrix] case " << m_cases << ": the child did not start (error "
                    << error << "); started once more\n";
          ++m_restartedChildren;
          continue;
        }
        report.violations.push_back("spawn");
        report.details.push_back("spawn: error " + std::to_string(error));
        break;
      }
      if (WaitForSingleObject(process.hProcess, kChildBoundMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, kChildBoundMs);
        report.violations.push_back("hang");
      }
      GetExitCodeProcess(process.hProcess, &exitCode);
      CloseHandle(process.hProcess);
      if (process.hThread) CloseHandle(process.hThread);
      if (!report.violations.empty() || fs::exists(dir / "stderr") || start == kStarts) break;
      std::cout << "[fault matrix] case " << m_cases << ": the child ended with " << exitCode
                << " before its case began; started once more\n";
      ++m_restartedChildren;
    }
    SetEnvironmentVariableA(kCaseVariable, nullptr);

    std::map<std::string, std::string> v;
    {
      std::istringstream in(ReadFile(dir / "verdict"));
      for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        if (space != std::string::npos) v[line.substr(0, space)] = line.substr(space + 1);
      }
    }
    const std::string stderrText = ReadFile(dir / "stderr");
    auto violation = [&](const std::string& kindName, const std::string& detail) {
      report.violations.push_back(kindName);
      report.details.push_back(kindName + ": " + detail);
    };
    if (v.count("hang") || v.count("hang-plain")) {
      violation("hang", v.count("hang") ? "the operation did not return within the bound"
                                        : "the plain call after it did not return");
    }
    const bool sanitizer = stderrText.find("Sanitizer") != std::string::npos ||
                           stderrText.find("runtime error:") != std::string::npos;
    if (sanitizer) violation("sanitizer", stderrText.substr(0, 2000));
    if (!v.count("hang") && !v.count("hang-plain") && (exitCode != 0 || !v.count("done"))) {
      if (!sanitizer) {
        violation("crash", "exit code " + std::to_string(exitCode) + "; " +
                               stderrText.substr(0, 1500));
      }
    }
    if (v.count("setup") && v["setup"] != "0") {
      violation("setup", "the set-up failed with " + v["setup"]);
    }
    report.unapplied = v.count("unapplied") && v["unapplied"] != "0";
    if (secondThread) {
      report.secondThread = true;
      if (v.count("second-start") && v["second-start"] != "0") {
        violation("second-thread-setup", "its connection or node failed with " +
                                             v["second-start"]);
      } else if (v.count("second-thread") && v["second-thread"] != "ok") {
        const std::vector<std::string> w = Words(v["second-thread"]);
        violation(w.at(0), w.size() > 1 ? zembrix::refbridge::UnescapeToken(w[1]) : "");
      }
      if (v.count("second-calls")) report.secondCalls = std::stoi(v["second-calls"]);
      if (v.count("second-failures")) report.secondFailures = std::stoi(v["second-failures"]);
    }
    report.mark = v.count("mark") ? std::stoi(v["mark"]) : 0;
    report.end = v.count("end") ? std::stoi(v["end"]) : 0;

    if (v.count("code")) {
      const int code = std::stoi(v["code"]);
      const std::string value = zembrix::refbridge::UnescapeToken(v["value"]);
      if (code == 0) {
        report.outcome = "success";
        if (value != row.expected) {
          violation("wrong-value", "\"" + value + "\", the clean value is \"" + row.expected +
                                       "\"");
        }
      } else {
        report.outcome = "failure " + std::to_string(code);
        if (std::find(kind.codes.begin(), kind.codes.end(), code) == kind.codes.end()) {
          violation("unexpected-failure", "code " + std::to_string(code));
        }
      }
      const std::string thrown = v.count("thrown") ? v["thrown"] : "-";
      report.remapped = thrown == "remapped-by-an-outer-call";
      // A refusal of an answer the client wrote while it waited (a callback's value) is only
      // recorded: the call itself got its own answer, and throwing would end the exchange.
      report.recordedOnly = thrown == "not-thrown" && value == row.expected;
      if (thrown != "-" && thrown != "as-its-class" && !report.remapped && !report.recordedOnly &&
          code != 0) {
        violation("exception-class", "with exceptions on, code " + std::to_string(code) + ": " +
                                         thrown);
      }
      if (v["plain"] != "0") violation("pool-unusable", "a plain call after it: " + v["plain"]);
      if (v.count("reuse")) report.reuse = v["reuse"];
      if (v.count("reuse") && v["reuse"] != "319") {
        violation("old-handle-used", "the set-up's node used again after the restart: code " +
                                         v["reuse"] + ", not 319");
      }
      if (v["credential-in-trace"] != "0") violation("credential", "the password in the trace");
    }
    if (ReadFile(dir / "client.log").find(kPassword) != std::string::npos) {
      violation("credential", "the password in the client log");
    }

    // Nothing acted on twice: per state-changing request, no more executions than clean.
    if (report.mark > 0 && report.end >= report.mark) {
      const auto received = m_bridge.Received(report.mark);
      const auto executed = m_bridge.Executed(report.mark);
      std::map<std::string, int> times;
      for (std::size_t i = 0; i < received.size() && i < executed.size(); ++i) {
        if (received[i].seq > report.end) break;
        if (executed[i] > 1) violation("executed-twice", "seq " + std::to_string(received[i].seq));
        if (IsStateChanging(received[i])) times[MatchOf(received[i])] += executed[i];
      }
      if (clean != nullptr) {
        for (const auto& [word, count] : times) {
          const auto it = clean->stateChanging.find(word);
          const int allowed = it == clean->stateChanging.end() ? 0 : it->second;
          if (count > allowed && count > 1) {
            violation("executed-twice", word + " executed " + std::to_string(count) +
                                            " times, " + std::to_string(allowed) + " when clean");
          }
        }
      }
    }

    // At the end the bridge holds nothing of the case and got every reference back once.
    if (v.count("done")) {
      // An answer of the wrong kind is refused unread (318): the references it handed out are
      // the bridge's own doing, and no client could release them.
      std::map<std::int64_t, std::int64_t> refused;
      if (kind.fault == Fault::kWrongKind) {
        for (const std::string& line : m_bridge.Listing("PACKET-REFS")) {
          const std::vector<std::string> w = Words(line);
          if (w.size() == 2) refused[std::stoll(w[0])] = std::stoll(w[1]);
        }
      }
      std::vector<std::string> left;
      // The child's last releases are one-way: they may still be on their way.
      for (int attempt = 0; attempt < 10; ++attempt) {
        left.clear();
        report.refusedLeft = false;
        for (const auto& object : m_bridge.Objects()) {
          if (before.count(object.objectId) != 0) continue;
          const auto it = refused.find(object.objectId);
          if (it != refused.end() && object.refCount <= it->second) {
            report.refusedLeft = true;
            continue;
          }
          left.push_back(object.javaClass + " #" + std::to_string(object.objectId));
        }
        if (left.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!left.empty()) violation("objects-left", ::testing::PrintToString(left));
      for (const auto& release : m_bridge.Releases()) {
        const std::string counts = "#" + std::to_string(release.objectId) + " handed out " +
                                   std::to_string(release.handedOut) + ", released " +
                                   std::to_string(release.released);
        if (release.handedOut == 0 && release.released > 0) {
          violation("foreign-release", counts + " (an id this bridge never handed out)");
        } else if (release.released > release.handedOut) {
          violation("released-twice", counts);
        }
      }
    }
    if (report.outcome.empty()) report.outcome = "no-outcome";
    std::error_code ec;
    if (report.violations.empty()) fs::remove_all(dir, ec);
    return report;
  }

  void Count(const char* operation, const FaultKind& kind, int k, bool exceptions,
             const CaseReport& report) {
    auto& counts = m_counts[std::string(kind.name) + (exceptions ? " (exceptions on)" : "")];
    // A failure by its code: "failure-319".
    std::string outcome = report.outcome;
    if (outcome.rfind("failure ", 0) == 0) outcome[7] = '-';
    ++counts[outcome];
    if (report.unapplied) ++counts["fault-not-reached"];
    if (report.refusedLeft) ++counts["refused-answer-left"];
    if (report.remapped) ++counts["thrown-remapped"];
    if (report.recordedOnly) ++counts["recorded-not-thrown"];
    if (!report.reuse.empty()) ++counts["old-node-again-" + report.reuse];
    if (report.secondThread) {
      ++counts["second-thread"];
      counts["second-thread-reads"] += report.secondCalls;
      counts["second-thread-failed-reads"] += report.secondFailures;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < report.violations.size(); ++i) {
      const std::string& what = report.violations[i];
      if (!seen.insert(what).second) continue;
      const std::string where = std::string(operation) + " " + kind.name + " k=" +
                                std::to_string(k) + (exceptions ? " exceptions on" : "");
      const std::string detail = i < report.details.size() ? report.details[i] : what;
      if (IsKnown(operation, kind.name, what)) {
        ++counts["known:" + what];
        m_known.push_back(where + ": " + detail);
      } else {
        ++counts["violation:" + what];
        ++m_failures;
        ADD_FAILURE() << "[fault matrix] " << where << " (seed " << m_seed << "): " << detail;
      }
    }
  }

  RefBridge& m_bridge;
  std::uint32_t m_seed;
  bool m_full;
  bool m_cleanOnly;
  fs::path m_exe;
  fs::path m_root;
  int m_rows = 0;
  std::size_t m_commands = 0;
  int m_cases = 0;
  int m_failures = 0;
  int m_rowsWithoutCommands = 0;
  int m_restartedChildren = 0;  // started once more: the first ended before its case began
  std::map<std::string, std::map<std::string, int>> m_counts;
  std::vector<std::string> m_known;
};

std::uint32_t Seed() {
  const std::string text = Environment("ZEMBRIX_FAULT_SEED");
  if (!text.empty()) return static_cast<std::uint32_t>(std::stoul(text));
  return static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
}

std::vector<std::string> Groups() {
  std::vector<std::string> groups;
  for (const Row& row : Rows()) {
    if (std::find(groups.begin(), groups.end(), row.group) == groups.end()) {
      groups.push_back(row.group);
    }
  }
  return groups;
}

class FaultMatrix : public ::testing::TestWithParam<std::string> {};

TEST_P(FaultMatrix, EveryOperationUnderEveryFaultAtItsCommands) {
  if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built here";
  RefBridge bridge;
  bridge.Start();
  const bool full = Environment("ZEMBRIX_FAULT_MATRIX") == "full";
  const std::uint32_t seed = Seed();
  std::cout << "[fault matrix] ZEMBRIX_FAULT_SEED=" << seed << " ZEMBRIX_FAULT_MATRIX="
            << (full ? "full" : "sample") << "\n";
  // "clean": the clean runs alone (a new row's expected text).
  Matrix matrix(bridge, seed, full, Environment("ZEMBRIX_FAULT_MATRIX") == "clean");
  // One operation alone, to replay a failure.
  const std::string only = Environment("ZEMBRIX_FAULT_OPERATION");
  for (std::size_t i = 0; i < Rows().size(); ++i) {
    if (GetParam() != Rows()[i].group) continue;
    if (!only.empty() && only != Rows()[i].operation) continue;
    matrix.NoteRow();
    matrix.RunRow(i);
  }
  matrix.PrintSummary(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Groups, FaultMatrix, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<std::string>& group) {
                           return group.param;
                         });

}  // namespace

}  // namespace vyrqrk::faultmatrix
