// Test harness for the reference bridge: starts the Java bridge process on free loopback ports,
// scripts its answers over its control channel, reads back what it received and what its object
// table holds, and stops it. Every failure of the harness itself throws std::runtime_error with
// the bridge's own log attached, so a broken set-up reads as such in the test output.
//
// The bridge exits on its own when the harness's control connection closes, so a test process
// that dies leaves no bridge behind; the destructor also terminates the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zembrix::refbridge {

// One parameter of a command the bridge received. `type` is one of bool, int16, int32, int64,
// string, null (the bare TP object), nullobj (the TP null object), objinfo, varray, int64array,
// object (any other TP object; value = class id in hex) and bytes (the raw block of
// "execstream", in hex).
struct ReceivedParam {
  std::string name;
  std::string type;
  std::string value;  // objinfo: "session/project/object" items joined by ","
};

struct ReceivedCommand {
  int seq = 0;                  // 1, 2, ... over the bridge's life (CLEAR restarts it)
  int connection = 0;           // the bridge's number of the client connection, from 1
  std::uint64_t packetClassId = 0;
  std::string opcode;
  std::vector<ReceivedParam> params;  // in wire order

  const ReceivedParam* Find(const std::string& name) const;  // null when absent
};

struct BridgeObject {
  std::int64_t objectId = 0;
  std::int64_t projectId = 0;
  std::int32_t sessionId = 0;
  std::int64_t refCount = 0;
  std::string javaClass;
};

// What became of one object id: references the bridge handed out (answers, "addref", Seed) and
// releases it received ("release", "brelease", the helper's "bulkRelease"), also after the
// object was gone.
struct BridgeRelease {
  std::int64_t objectId = 0;
  std::int64_t handedOut = 0;
  std::int64_t released = 0;
};

// The steps of one scripted answer, applied to the next command that matches (Script below).
// Without a terminal step the bridge gives its normal answer after the others.
class Steps {
 public:
  Steps& Hold(const std::string& name);  // wait until Release(name)
  Steps& Notify(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId);
  Steps& Callback(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId);
  Steps& Raw(const std::vector<std::uint8_t>& bytes);
  // Terminal steps.
  Steps& Flood(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId);
  // extras: "key=value" pairs (classname, localmsg, stacktrace, value, objectid, sessionid).
  Steps& Exception(const std::string& javaClass, const std::string& message,
                   const std::vector<std::string>& extras = {});
  Steps& BareException();
  Steps& InPacket(std::uint64_t classId);
  Steps& Reply(bool success, std::int32_t code, const std::string& text);
  // Exactly these parameters, each "name:type:value" (type bool, int16, int32, int64, string).
  Steps& Value(const std::vector<std::string>& params);
  Steps& Drop();
  // The command runs and its answer is written in full; then the connection is closed.
  Steps& DropAfter();
  Steps& Reset();
  Steps& Silent();
  // Alone in its script: the bridge reads only the first bytes of an "execstream" block, then
  // resets the connection (the command is neither recorded nor answered).
  Steps& Cut(int bytes);

  const std::string& Line() const { return line_; }

 private:
  Steps& Add(const std::string& step);
  std::string line_;
};

struct RefBridgeOptions {
  bool echoServer = false;  // start the minimal Java echo server instead of the bridge
  int port = 0;             // the bridge's port; 0 takes a free one
  int firstSession = 0;     // the first session id; 0: the bridge's own, from its start time
};

class RefBridge {
 public:
  explicit RefBridge(RefBridgeOptions options = {});
  ~RefBridge();
  RefBridge(const RefBridge&) = delete;
  RefBridge& operator=(const RefBridge&) = delete;

  // True when the bridge was built for this platform (the jar and the launcher exist).
  static bool Available();
  // A file of this process as the bridge opens it (the bridge is a Linux program: under wine,
  // the Linux path behind a Windows one), for the calls that hand the bridge a local path.
  static std::string BridgePath(const std::string& localPath);
  // The same file in the Windows form that the server commands (check-in, check-out) read, as a
  // client names it.
  static std::string ClientPath(const std::string& localPath);

  void Start();  // returns once the bridge listens
  void Stop();   // QUIT, then terminate if it has not ended
  // A second control connection to a bridge that another harness started (a child process of
  // the test drives it as its own); Stop then only closes that connection.
  void Attach(int port, int controlPort);

  int Port() const { return port_; }
  int ControlPort() const { return controlPort_; }
  static const char16_t* Host() { return u"127.0.0.1"; }

  // match: "*", an op code ("execmethod"), or op code and method ("execmethod/length");
  // skip: matching commands to let pass before this script applies; connection: "" every client
  // connection, "N" connection N alone, "!N" all but N (numbers as Received gives them).
  void Script(const std::string& match, const Steps& steps, int skip = 0,
              const std::string& connection = "");
  void Release(const std::string& hold);
  bool WaitHeld(const std::string& hold, int timeoutMs = 10000);
  bool WaitReceived(int count, int timeoutMs = 10000);

  std::vector<ReceivedCommand> Received(int fromSeq = 1);
  std::vector<BridgeObject> Objects();
  // Every id handed out or released since the start or the last Clear, in id order.
  std::vector<BridgeRelease> Releases();
  // How often the bridge executed each command received from fromSeq on, by sequence number
  // (0: received only, as when a script dropped or answered it instead).
  std::vector<int> Executed(int fromSeq = 1);
  std::int64_t Seed(const std::string& javaClass, const std::string& text = {});
  std::int32_t Session();
  std::int32_t NewSession();
  // The bridge becomes a new process on the same ports (control request RESTART): clients
  // reset, no objects, sessions from a fresh first one; the server's projects stay. That one.
  std::int32_t Restart();
  // A real new process on the same bridge port (the simulated server starts afresh; the storage
  // folder stays). Returns once it listens.
  void RestartProcess();
  void Clear();
  void KillClients();
  // Off: commands are no longer recorded (a benchmark's calls need no record).
  void SetRecording(bool on);

  // One control line, answered by its "OK ..." text (throws on "ERR ...").
  std::string Command(const std::string& line);
  // A listing request ("TREE Newsroom"): the lines that follow its "OK n".
  std::vector<std::string> Listing(const std::string& line);
  std::string Log() const;  // the bridge's log file so far

 private:
  struct Impl;
  std::string CommandLines(const std::string& line, std::vector<std::string>* lines);
  void StopProcess(bool removeFolder);
  RefBridgeOptions options_;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  int controlPort_ = 0;
};

// %XX escaping of one token of the control protocol.
std::string EscapeToken(const std::string& text);
std::string UnescapeToken(const std::string& token);

}  // namespace zembrix::refbridge
