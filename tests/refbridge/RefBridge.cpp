/*
 * Starts a bridge process, or attaches to a running one, and drives it over one loopback control
 * connection with text lines. Steps builds the script text that Script sends; the other requests
 * go through CommandLines, which sends one line, reads its "OK" or "ERR" head and, for listings,
 * the counted lines after it. Free text crosses as escaped tokens, so blanks and semicolons keep
 * their meaning as separators. Start or Attach must come before the first request, and Stop closes
 * the connection and ends only a process that Start launched.
 */
#include "tests/refbridge/RefBridge.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/process_spawn.h"
#include "platform/winsock.h"
#include "tests/refbridge/BridgeHost.h"

namespace zembrix::refbridge {

namespace ws = zembrix::platform::winsock;
namespace fs = std::filesystem;

namespace {

// Waits the JVM may take to start, and a hung bridge may take to answer, before the harness
// gives up: both are bounds on blocking I/O, not sleeps.
constexpr int kStartTimeoutMs = 60000;
// The base wait for an answer; CommandLines adds the request's own time-out to it.
constexpr int kAnswerMarginMs = 30000;
// Used for the exit itself, for the exit after a forced end, and for each read while the control
// channel drains.
constexpr DWORD kExitWaitMs = 10000;

// Two upper-case digits a byte, high half first: 0x0A becomes "0A".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Runs of blanks count as one separator and never give an empty token, which is why an empty text
// needs a spelling of its own in EscapeToken.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  std::string token;
  while (in >> token) tokens.push_back(token);
  return tokens;
}

// True also when the peer has closed, since a recv would then return at once with 0; a time-out
// and a select error both give false.
bool WaitReadable(ws::SOCKET s, int ms) {
  ws::fd_set set;
  ws::FdZero(&set);
  ws::FdSet(s, &set);
  // The part below a second goes in as microseconds: 1500 ms becomes 1 s and 500000 us.
  ws::timeval timeout{ms / 1000, (ms % 1000) * 1000};
  return ws::select(0, &set, nullptr, nullptr, &timeout) > 0;
}

}  // namespace

// Makes any text one token of a request line: "a b;" becomes "a%20b%3B". A lone "%" stands for the
// empty text and cannot be mistaken for a percent sign, which is written "%25".
std::string EscapeToken(const std::string& text) {
  if (text.empty()) return "%";
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a UTF-8 byte from 0x80 up could be negative as a plain char and would index
  // digits out of range.
  for (unsigned char c : text) {
    // Control characters and blanks would split the line or end it, and a semicolon separates
    // steps.
    if (c <= ' ' || c == '%' || c == ';' || c >= 0x7F) {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Reverses EscapeToken: "a%20b" gives "a b". Two characters that are not hex digits after a
// percent sign can make stoi throw.
std::string UnescapeToken(const std::string& token) {
  if (token == "%") return {};
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // A percent sign with fewer than two characters after it is copied as it stands.
    if (token[i] == '%' && i + 2 < token.size()) {
      out.push_back(static_cast<char>(std::stoi(token.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(token[i]);
    }
  }
  return out;
}

// Gives the first parameter of that name, or null. The pointer leads into params, so it lasts only
// as long as the command and that vector stay unchanged.
const ReceivedParam* ReceivedCommand::Find(const std::string& name) const {
  for (const ReceivedParam& p : params) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Joins steps in call order, so Hold("a").Drop() gives "hold a ; drop". The step goes in as it is:
// callers escape their free text first.
Steps& Steps::Add(const std::string& step) {
  if (!line_.empty()) line_ += " ; ";
  line_ += step;
  return *this;
}

Steps& Steps::Hold(const std::string& name) { return Add("hold " + EscapeToken(name)); }

Steps& Steps::Notify(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId) {
  return Add("notify " + std::to_string(listenerId) + " " + std::to_string(methodId) + " " +
             std::to_string(eventId));
}

Steps& Steps::Callback(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId) {
  return Add("callback " + std::to_string(listenerId) + " " + std::to_string(methodId) + " " +
             std::to_string(eventId));
}

Steps& Steps::Raw(const std::vector<std::uint8_t>& bytes) { return Add("raw " + Hex(bytes)); }

Steps& Steps::Flood(std::int64_t listenerId, std::int64_t methodId, std::int64_t eventId) {
  return Add("flood " + std::to_string(listenerId) + " " + std::to_string(methodId) + " " +
             std::to_string(eventId));
}

Steps& Steps::Exception(const std::string& javaClass, const std::string& message,
                        const std::vector<std::string>& extras) {
  // Class, message and extras are one token each; an empty message is sent as "%" and keeps the
  // extras in their places.
  std::string step = "exception " + EscapeToken(javaClass) + " " + EscapeToken(message);
  for (const std::string& extra : extras) step += " " + EscapeToken(extra);
  return Add(step);
}

Steps& Steps::BareException() { return Add("exception-bare"); }

Steps& Steps::InPacket(std::uint64_t classId) {
  // Sixteen digits with leading zeros, so 0x1F gives "000000000000001F"; with the terminating null
  // that takes 17 of the 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(classId));
  return Add(std::string("packet ") + text);
}

// The text token is always present, "%" when empty, so a reply step has the same number of tokens
// whatever it carries.
Steps& Steps::Reply(bool success, std::int32_t code, const std::string& text) {
  return Add(std::string("reply ") + (success ? "1" : "0") + " " + std::to_string(code) + " " +
             EscapeToken(text));
}

// No parameters give a bare "value", while one empty parameter gives "value %", so the two stay
// distinct.
Steps& Steps::Value(const std::vector<std::string>& params) {
  std::string step = "value";
  for (const std::string& p : params) step += " " + EscapeToken(p);
  return Add(step);
}

Steps& Steps::Drop() { return Add("drop"); }
Steps& Steps::DropAfter() { return Add("drop-after"); }
Steps& Steps::Reset() { return Add("reset"); }
Steps& Steps::Silent() { return Add("silent"); }
Steps& Steps::Cut(int bytes) { return Add("cut " + std::to_string(bytes)); }

struct RefBridge::Impl {
  PROCESS_INFORMATION process{};
  bool started = false;
  ws::SOCKET control = INVALID_SOCKET;
  std::string pending;  // bytes of the control channel read past the last line
  // One request and its answer at a time: a test's threads share the control connection, and
  // answers come back in the order of the requests.
  std::mutex requests;
  // Empty until Start picks a folder, and again after a stop that removes it.
  fs::path dir;
  // Set after the one successful WSAStartup and kept across restarts, so the destructor's single
  // WSACleanup balances it.
  bool winsock = false;

  ~Impl() {
    if (winsock) ws::WSACleanup();
  }

  // Returns the next line without its newline. One recv may bring several lines or part of one, so
  // what follows the newline stays in pending for the next call. The time-out starts anew with
  // each recv: it bounds the silence between chunks, not the whole line.
  std::string ReadLine(ws::SOCKET s, int timeoutMs) {
    for (;;) {
      std::size_t end = pending.find('\n');
      if (end != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return line;
      }
      if (!WaitReadable(s, timeoutMs)) throw std::runtime_error("no answer from the bridge");
      char buffer[4096];
      int got = ws::recv(s, buffer, sizeof buffer, 0);
      if (got <= 0) throw std::runtime_error("the bridge closed its control channel");
      pending.append(buffer, static_cast<std::size_t>(got));
    }
  }

  void SendLine(const std::string& line) {
    std::string bytes = line + "\n";
    std::size_t sent = 0;
    // send may take only part of the bytes, so the rest is sent again from where it stopped.
    while (sent < bytes.size()) {
      int n = ws::send(control, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
      if (n <= 0) throw std::runtime_error("the bridge's control channel is closed");
      sent += static_cast<std::size_t>(n);
    }
  }
};

RefBridge::RefBridge(RefBridgeOptions options) : options_(options), impl_(new Impl) {}

// The body runs before the members are destroyed, so Stop closes its socket before WSACleanup can
// run.
RefBridge::~RefBridge() {
  try {
    Stop();
  } catch (...) {
    // a destructor gives up quietly; Stop has terminated the process where it could
  }
}

std::string RefBridge::BridgePath(const std::string& localPath) {
  return host::LinuxPath(localPath);
}

std::string RefBridge::ClientPath(const std::string& localPath) {
  return host::ClientPath(localPath);
}

// Without the launcher macro the answer is fixed at build time; with it, both the launcher and the
// jar must be visible from this process.
bool RefBridge::Available() {
#ifdef REFBRIDGE_LAUNCHER
  return host::Exists(REFBRIDGE_LAUNCHER) && host::Exists(REFBRIDGE_JAR);
#else
  return false;
#endif
}

// Reads the file anew on each call and gives an empty text when it cannot be opened. It has to be
// called before Stop, which removes the folder.
std::string RefBridge::Log() const {
  std::ifstream in(impl_->dir / "bridge.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Does nothing when a process is already started. Otherwise it listens on loopback, launches the
// bridge with that port, accepts its connection and reads the ready line from it.
void RefBridge::Start() {
  if (impl_->started) return;
#ifndef REFBRIDGE_LAUNCHER
  throw std::runtime_error("the reference bridge is not built");
#else
  if (!impl_->winsock) {
    ws::WSADATA data;
    if (ws::WSAStartup(0x0101 /* 1.1 */, &data) != 0) throw std::runtime_error("WSAStartup");
    impl_->winsock = true;
  }
  // A folder kept by RestartProcess is used again, so the new process gets the same log and
  // storage paths.
  if (impl_->dir.empty()) {
    std::random_device random;
    impl_->dir = fs::temp_directory_path() /
                 ("refbridge-" + std::to_string(random()) + "-" + std::to_string(random()));
  }
  fs::create_directories(impl_->dir);

  // The bridge connects back to us: that connection announces its ports and is the control
  // channel, and the bridge ends when it closes, whatever becomes of this process.
  ws::SOCKET listener = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which.
  address.sin_port = 0;
  int length = sizeof address;
  if (listener == INVALID_SOCKET ||
      ws::bind(listener, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) != 0 ||
      ws::listen(listener, 1) != 0 ||
      ws::getsockname(listener, reinterpret_cast<ws::sockaddr*>(&address), &length) != 0) {
    if (listener != INVALID_SOCKET) ws::closesocket(listener);
    throw std::runtime_error("cannot listen for the bridge");
  }
  const int backPort = ws::ntohs(address.sin_port);

  // The bridge opens its files by their Linux paths, and maps the client's Windows paths
  // through its drive table.
  const std::string drives = host::DriveTable();
  // Set on this process, because CreateProcessW is given no environment block and the child then
  // inherits ours.
  if (!drives.empty()) SetEnvironmentVariableA("ZEMBRIX_DRIVES", drives.c_str());
  // The two paths are quoted so that a blank in the temporary folder's name does not split them.
  std::string options = "--port " + std::to_string(options_.port) +
                        " --control-port 0 --control-connect " +
                        std::to_string(backPort) + " --log \"" +
                        host::LinuxPath((impl_->dir / "bridge.log").string()) +
                        "\" --storage \"" + host::LinuxPath((impl_->dir / "storage").string()) +
                        "\"" +
                        (options_.echoServer ? " --echo" : "") +
                        (options_.firstSession > 0
                             ? " --session " + std::to_string(options_.firstSession)
                             : std::string());
  std::u16string wideOptions;
  if (!zembrix::platform::Utf8ToUtf16(options, &wideOptions)) {
    ws::closesocket(listener);
    throw std::runtime_error("not UTF-8: " + options);
  }
  const std::u16string launcher = host::ProgramPath(REFBRIDGE_LAUNCHER);
  if (launcher.empty()) {
    ws::closesocket(listener);
    throw std::runtime_error(std::string("no path here names ") + REFBRIDGE_LAUNCHER);
  }
  // With no application name given to CreateProcessW, the program is taken from the first part of
  // this line, so the launcher is quoted against blanks. The call may write into the buffer, which
  // is why it gets a string of our own.
  std::u16string commandLine = u"\"" + launcher + u"\" " + wideOptions;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &impl_->process)) {
    ws::closesocket(listener);
    throw std::runtime_error(std::string("cannot start ") + REFBRIDGE_LAUNCHER);
  }
  // Set before the bridge has connected, so that Stop in the failures below finds a process to
  // end.
  impl_->started = true;

  const bool connected = WaitReadable(listener, kStartTimeoutMs);
  impl_->control = connected ? ws::accept(listener, nullptr, nullptr) : INVALID_SOCKET;
  // One connection is all that is expected, so the listener goes whether or not it came.
  ws::closesocket(listener);
  if (impl_->control == INVALID_SOCKET) {
    // Read before Stop, which deletes the log with its folder.
    std::string log = Log();
    Stop();
    throw std::runtime_error("the bridge did not start; its log:\n" + log);
  }
  std::vector<std::string> ready = Split(impl_->ReadLine(impl_->control, kStartTimeoutMs));
  // Takes a line like "READY port=4000 control=4001": the port must be the second token, and
  // substr(5) gives "4000".
  if (ready.size() < 2 || ready[0] != "READY" || ready[1].rfind("port=", 0) != 0) {
    Stop();
    throw std::runtime_error("the bridge announced itself unexpectedly");
  }
  port_ = std::stoi(ready[1].substr(5));
  // The control port is optional and may stand anywhere in the line; without it controlPort_ keeps
  // its value.
  for (const std::string& token : ready) {
    if (token.rfind("control=", 0) == 0) controlPort_ = std::stoi(token.substr(8));
  }
#endif
}

// Connects to the control port of a bridge that already runs. The port for clients is only
// recorded, not tried. Since started stays false, a later Stop closes the connection and leaves
// the process alone.
void RefBridge::Attach(int port, int controlPort) {
  if (impl_->started || impl_->control != INVALID_SOCKET) {
    throw std::runtime_error("the harness already has a bridge");
  }
  if (!impl_->winsock) {
    ws::WSADATA data;
    if (ws::WSAStartup(0x0101 /* 1.1 */, &data) != 0) throw std::runtime_error("WSAStartup");
    impl_->winsock = true;
  }
  ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
  address.sin_port = ws::htons(static_cast<ws::u_short>(controlPort));
  if (s == INVALID_SOCKET ||
      ws::connect(s, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) != 0) {
    if (s != INVALID_SOCKET) ws::closesocket(s);
    throw std::runtime_error("cannot reach the bridge's control port " +
                             std::to_string(controlPort));
  }
  // Stored only after the connect succeeded, so a failed Attach leaves the object as it was and
  // can be tried again.
  impl_->control = s;
  port_ = port;
  controlPort_ = controlPort;
}

void RefBridge::Stop() { StopProcess(true); }

// Asks the bridge to quit, closes the control channel and sees the process end. It does not take
// the requests mutex, so no other thread may be inside a request. With removeFolder false, the log
// and storage remain for the next Start.
void RefBridge::StopProcess(bool removeFolder) {
  if (!impl_->started) {
    if (impl_->control != INVALID_SOCKET) {  // attached: the bridge is not ours to end
      ws::closesocket(impl_->control);
      impl_->control = INVALID_SOCKET;
      impl_->pending.clear();
    }
    return;
  }
  // Without a process handle (wine's start of a Linux program) the end of the control channel
  // is the process's end: the bridge ends when it closes, and the system closes it at the exit.
  // The thread handle wine gives beside it means nothing and is not closed.
  const bool waitable = impl_->process.hProcess != nullptr;
  if (impl_->control != INVALID_SOCKET) {
    // An echo bridge gets no QUIT; closing the channel has to end it.
    if (!options_.echoServer) {
      try {
        impl_->SendLine("QUIT");
        // The answer's text is not looked at; waiting for it gives the bridge up to 5 seconds to
        // react before the channel closes.
        impl_->ReadLine(impl_->control, 5000);
      } catch (const std::exception&) {
        // the process is terminated below when it does not end
      }
    }
    if (!waitable) {
      // Closing only our sending side tells the bridge we are done while we can still read; the
      // loop drops what arrives until recv reports the other end closed or 10 seconds pass in
      // silence.
      ws::shutdown(impl_->control, SD_SEND);
      char buffer[256];
      while (WaitReadable(impl_->control, static_cast<int>(kExitWaitMs)) &&
             ws::recv(impl_->control, buffer, sizeof buffer, 0) > 0) {
      }
    }
    ws::closesocket(impl_->control);
    impl_->control = INVALID_SOCKET;
  }
  if (waitable) {
    if (WaitForSingleObject(impl_->process.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
      TerminateProcess(impl_->process.hProcess, 1);
      // TerminateProcess only starts the end, so a second wait lets the process go before its
      // folder is removed.
      WaitForSingleObject(impl_->process.hProcess, kExitWaitMs);
    }
    CloseHandle(impl_->process.hProcess);
    if (impl_->process.hThread) CloseHandle(impl_->process.hThread);
  }
  impl_->process = {};
  impl_->started = false;
  // Leftover bytes would otherwise be read as the start of the next bridge's ready line.
  impl_->pending.clear();
  if (!removeFolder) return;
  // The error code keeps a failed removal from throwing; the folder then stays behind.
  std::error_code ec;
  fs::remove_all(impl_->dir, ec);
  // An empty path makes the next Start choose a new folder.
  impl_->dir.clear();
}

// Returns what follows "OK ". With lines given, that rest is a count and as many lines are read
// after it. With null they are not read, so a request that answers with lines must come with a
// vector, or the next request would take them for its answer.
std::string RefBridge::CommandLines(const std::string& line, std::vector<std::string>* lines) {
  // Held until the last line is read. A thread in an AWAIT request therefore keeps the others out,
  // and a Release from another thread is not sent before that wait ends.
  std::lock_guard<std::mutex> one(impl_->requests);
  if (impl_->control == INVALID_SOCKET) throw std::runtime_error("the bridge is not running");
  impl_->SendLine(line);
  // Requests that wait carry their own time-out; the margin covers the answer after it.
  int timeoutMs = kAnswerMarginMs;
  std::vector<std::string> tokens = Split(line);
  // The third token is the request's time-out in ms: "AWAIT-HELD h 500" allows 30500 ms for the
  // answer.
  if (!tokens.empty() && tokens[0].rfind("AWAIT-", 0) == 0 && tokens.size() > 2) {
    timeoutMs += std::stoi(tokens[2]);
  }
  std::string head = impl_->ReadLine(impl_->control, timeoutMs);
  if (head.rfind("ERR", 0) == 0) {
    throw std::runtime_error("bridge: " + line + ": " + UnescapeToken(head.substr(4)));
  }
  if (head.rfind("OK", 0) != 0) throw std::runtime_error("bridge answered " + head);
  // "OK 3" gives "3", and a bare "OK" gives an empty text, which counts as no lines below.
  std::string rest = head.size() > 3 ? head.substr(3) : std::string();
  if (lines) {
    const int count = rest.empty() ? 0 : std::stoi(rest);
    for (int i = 0; i < count; ++i) lines->push_back(impl_->ReadLine(impl_->control, timeoutMs));
  }
  return rest;
}

std::string RefBridge::Command(const std::string& line) { return CommandLines(line, nullptr); }

std::vector<std::string> RefBridge::Listing(const std::string& line) {
  std::vector<std::string> lines;
  CommandLines(line, &lines);
  return lines;
}

// Builds, for instance, "SCRIPT a%20b skip=2 hold x ; drop". The skip and connection parts are
// left out at their neutral values, and the steps are added unescaped because Steps has escaped
// their texts already.
void RefBridge::Script(const std::string& match, const Steps& steps, int skip,
                       const std::string& connection) {
  std::string line = "SCRIPT " + EscapeToken(match);
  if (skip > 0) line += " skip=" + std::to_string(skip);
  if (!connection.empty()) line += " conn=" + EscapeToken(connection);
  Command(line + " " + steps.Line());
}

void RefBridge::Release(const std::string& hold) { Command("RELEASE " + EscapeToken(hold)); }

// False only when the error text says "timeout"; other errors go on to the caller. A bridge that
// gives no answer at all is such an error, since ReadLine words it differently.
bool RefBridge::WaitHeld(const std::string& hold, int timeoutMs) {
  try {
    Command("AWAIT-HELD " + EscapeToken(hold) + " " + std::to_string(timeoutMs));
    return true;
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("timeout") != std::string::npos) return false;
    throw;
  }
}

// Tells a time-out from a real failure in the same way as WaitHeld.
bool RefBridge::WaitReceived(int count, int timeoutMs) {
  try {
    Command("AWAIT-RECEIVED " + std::to_string(count) + " " + std::to_string(timeoutMs));
    return true;
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("timeout") != std::string::npos) return false;
    throw;
  }
}

// Each line holds a sequence number, a connection number, a class id in hex and an opcode, then
// any number of parameters. A malformed line throws, so no partial list is returned.
std::vector<ReceivedCommand> RefBridge::Received(int fromSeq) {
  std::vector<std::string> lines;
  CommandLines("RECEIVED " + std::to_string(fromSeq), &lines);
  std::vector<ReceivedCommand> commands;
  for (const std::string& line : lines) {
    std::vector<std::string> tokens = Split(line);
    if (tokens.size() < 4) throw std::runtime_error("bad RECEIVED line: " + line);
    ReceivedCommand c;
    c.seq = std::stoi(tokens[0]);
    c.connection = std::stoi(tokens[1]);
    c.packetClassId = std::stoull(tokens[2], nullptr, 16);
    c.opcode = UnescapeToken(tokens[3]);
    for (std::size_t i = 4; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      std::size_t first = t.find(':');
      // Only the first two colons split, so the value may contain more: "p:s:C:x" gives "p", "s"
      // and "C:x". A missing first colon carries over into second, so one check covers both.
      std::size_t second = first == std::string::npos ? first : t.find(':', first + 1);
      if (second == std::string::npos) throw std::runtime_error("bad parameter: " + t);
      c.params.push_back({UnescapeToken(t.substr(0, first)), t.substr(first + 1, second - first - 1),
                          UnescapeToken(t.substr(second + 1))});
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

// The five tokens fill BridgeObject in its field order; only the last is free text and needs
// unescaping.
std::vector<BridgeObject> RefBridge::Objects() {
  std::vector<std::string> lines;
  CommandLines("OBJECTS", &lines);
  std::vector<BridgeObject> objects;
  for (const std::string& line : lines) {
    std::vector<std::string> t = Split(line);
    if (t.size() != 5) throw std::runtime_error("bad OBJECTS line: " + line);
    objects.push_back({std::stoll(t[0]), std::stoll(t[1]), std::stoi(t[2]), std::stoll(t[3]),
                       UnescapeToken(t[4])});
  }
  return objects;
}

std::vector<BridgeRelease> RefBridge::Releases() {
  std::vector<std::string> lines;
  CommandLines("RELEASES", &lines);
  std::vector<BridgeRelease> releases;
  for (const std::string& line : lines) {
    std::vector<std::string> t = Split(line);
    if (t.size() != 3) throw std::runtime_error("bad RELEASES line: " + line);
    releases.push_back({std::stoll(t[0]), std::stoll(t[1]), std::stoll(t[2])});
  }
  return releases;
}

// Returns just the second number of each line, in the order the bridge lists them.
std::vector<int> RefBridge::Executed(int fromSeq) {
  std::vector<std::string> lines;
  CommandLines("EXECUTED " + std::to_string(fromSeq), &lines);
  std::vector<int> times;
  for (const std::string& line : lines) {
    std::vector<std::string> t = Split(line);
    if (t.size() != 2) throw std::runtime_error("bad EXECUTED line: " + line);
    times.push_back(std::stoi(t[1]));
  }
  return times;
}

// An empty text is left out altogether, not sent as "%". The bridge answers with a number;
// anything else makes stoll throw.
std::int64_t RefBridge::Seed(const std::string& javaClass, const std::string& text) {
  std::string line = "SEED " + EscapeToken(javaClass);
  if (!text.empty()) line += " " + EscapeToken(text);
  return std::stoll(Command(line));
}

std::int32_t RefBridge::Session() { return std::stoi(Command("SESSION")); }
std::int32_t RefBridge::NewSession() { return std::stoi(Command("NEW-SESSION")); }
// Sent over the open control channel, so unlike RestartProcess it keeps the connection and the
// process handle.
std::int32_t RefBridge::Restart() { return std::stoi(Command("RESTART")); }

// Ends the process and starts another on the same client port with the same folder. The port has
// to go into the options because the first start may have left the choice to the bridge; the
// control port is announced afresh.
void RefBridge::RestartProcess() {
  const int port = port_;
  StopProcess(false);
  options_.port = port;
  Start();
}
void RefBridge::Clear() { Command("CLEAR"); }
void RefBridge::KillClients() { Command("KILL-CLIENTS"); }
void RefBridge::SetRecording(bool on) { Command(on ? "RECORD on" : "RECORD off"); }

}  // namespace zembrix::refbridge
