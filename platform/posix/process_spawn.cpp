/*
 * Starts child processes behind the Win32 CreateProcess calls and answers later questions about
 * them through handles. The narrow form converts its text and calls the wide one; Spawn then
 * splits the command line, finds the program, prepares descriptors, signals and directory, and
 * launches the child with posix_spawn. Each child has a ChildState shared by its process handle,
 * its thread handle and a detached reaper thread. The reaper waits for the child and records how
 * it ended, while waits, exit code queries and termination use the same state under its lock.
 */
#include "platform/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/paths.h"

extern char** environ;

namespace zembrix::platform {
namespace {

constexpr DWORD kPriorityFlags = 0x00000020u | 0x00000040u | 0x00000080u | 0x00000100u |
                                 0x00004000u | 0x00008000u;
// A flag outside this set makes Spawn refuse the call instead of ignoring the request.
constexpr DWORD kSupportedFlags = kPriorityFlags | DETACHED_PROCESS | CREATE_NEW_CONSOLE |
                                  CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW;

// What the reaper learns about a child, shared by its handles and the reaper thread.
class ChildState {
 public:
  // The reaper is started before the child, so that a child never runs without one; it waits
  // here until the child has its id, or is never started.
  void Started(pid_t pid) {
    std::lock_guard<std::mutex> guard(lock_);
    pid_ = pid;
    started_ = true;
    // One condition variable serves both the reaper waiting for a start and callers waiting for
    // the end, so everyone is woken and each rechecks its own condition.
    ended_.notify_all();
  }

  // Releases a reaper whose child could not be started; without this its thread would wait forever
  // and keep the state alive.
  void Abandon() {
    std::lock_guard<std::mutex> guard(lock_);
    abandoned_ = true;
    ended_.notify_all();
  }

  DWORD Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> guard(lock_);
    // INFINITE needs its own branch, since taken as a number of milliseconds it would be a long
    // but finite wait. A wait of 0 just tests whether the child has ended.
    if (milliseconds == INFINITE) {
      ended_.wait(guard, [this] { return exited_; });
    } else if (!ended_.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                [this] { return exited_; })) {
      return WAIT_TIMEOUT;
    }
    return WAIT_OBJECT_0;
  }

  // False when the process has ended but its status was taken by someone else.
  bool ExitCode(DWORD* code) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!exited_) {
      *code = STILL_ACTIVE;
      return true;
    }
    *code = exitCode_;
    return known_;
  }

  bool Terminate(UINT code) {
    std::lock_guard<std::mutex> guard(lock_);
    if (exited_) return false;
    // A killed process has no exit code of its own, so the requested one is kept for Reap to
    // report. If the child manages to exit normally before the signal takes effect, its real code
    // is used instead.
    terminatedWith_ = code;
    terminated_ = true;
    ::kill(pid_, SIGKILL);
    return true;
  }

  // Runs on the reaper thread until the child has ended.
  // The child is waited for without reaping first, so that Terminate, under the same lock, can
  // never signal a process that has taken over a reaped child's id.
  void Reap() {
    {
      // This lock ends with the block: holding it while the child runs would make Terminate and
      // ExitCode hang until the child had ended. After Started, pid_ no longer changes, so it is
      // read below without the lock.
      std::unique_lock<std::mutex> guard(lock_);
      ended_.wait(guard, [this] { return started_ || abandoned_; });
      if (abandoned_) return;
    }
    siginfo_t info{};
    // Only an interrupted wait is repeated. Any other failure falls through to waitpid, whose
    // result decides whether the status is known.
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(lock_);
    int status = 0;
    pid_t result;
    do {
      // After a successful waitid the child has already ended, so this collects it without a long
      // wait under the lock. Reaping and setting exited_ happen in one locked stretch, and
      // Terminate therefore sees either an unreaped child or an ended one.
      result = ::waitpid(pid_, &status, 0);
    } while (result < 0 && errno == EINTR);
    known_ = result == pid_;
    if (known_ && WIFEXITED(status)) {
      exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
    } else if (known_ && WIFSIGNALED(status)) {
      // A signal that did not come through Terminate is reported as shells do, as 128 plus its
      // number: SIGSEGV, 11, gives 139.
      exitCode_ = terminated_ ? terminatedWith_ : 128u + static_cast<DWORD>(WTERMSIG(status));
    }
    // Set even when the status was lost, because waiting callers must be released either way.
    exited_ = true;
    ended_.notify_all();
  }

 private:
  pid_t pid_ = 0;
  std::mutex lock_;
  std::condition_variable ended_;
  bool started_ = false;
  bool abandoned_ = false;
  bool exited_ = false;
  // Stays false when waitpid could not deliver the status; ExitCode then fails rather than passing
  // the initial 0 off as the child's result.
  bool known_ = false;
  bool terminated_ = false;
  DWORD terminatedWith_ = 0;
  DWORD exitCode_ = 0;
};

// Holds a share of the state and not the only reference, so the last handle can go while the child
// still runs and the reaper keeps what it needs.
class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  DWORD Wait(DWORD milliseconds) override { return state_->Wait(milliseconds); }
  ChildState& State() { return *state_; }

 private:
  std::shared_ptr<ChildState> state_;
};

// The child's main thread: signalled when the process ends.
class MainThreadObject : public KernelObject {
 public:
  explicit MainThreadObject(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  DWORD Wait(DWORD milliseconds) override { return state_->Wait(milliseconds); }

 private:
  std::shared_ptr<ChildState> state_;
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A colon in second place counts too, so "D:tool" is treated as a path and not searched for in
// PATH.
bool HasSeparator(const std::string& word) {
  return word.find('/') != std::string::npos || word.find('\\') != std::string::npos ||
         (word.size() >= 2 && word[1] == ':');
}

// 0 when path names an executable file, else the Win32 error.
DWORD CheckExecutable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
  }
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return ERROR_ACCESS_DENIED;
  return 0;
}

// The POSIX path of the program word: a path is mapped; a bare name is looked for in the
// current directory, then in each folder of PATH.
DWORD FindProgram(const std::u16string& word, std::string* path) {
  std::string utf8;
  if (word.empty() || !Utf16ToUtf8(word.c_str(), &utf8)) return ERROR_FILE_NOT_FOUND;
  if (HasSeparator(utf8)) {
    *path = ToPosixPath(word.c_str());
    if (path->empty()) return GetLastError();
    return CheckExecutable(*path);
  }
  // This first result is also the final answer if PATH yields nothing: a file of that name in the
  // current directory that cannot be executed gives ERROR_ACCESS_DENIED, not "not found".
  DWORD firstError = CheckExecutable(utf8);
  if (firstError == 0) {
    *path = "./" + utf8;
    return 0;
  }
  const char* search = std::getenv("PATH");
  std::string folders = search != nullptr ? search : "";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // An empty element of PATH traditionally means the current directory, which has already been
    // tried.
    if (!folder.empty()) {
      std::string candidate = folder + "/" + utf8;
      if (CheckExecutable(candidate) == 0) {
        *path = candidate;
        return 0;
      }
    }
    start = end + 1;
  }
  return firstError;
}

// "k=v\0k=v\0\0" in UTF-16 or UTF-8.
bool ReadEnvironmentBlock(const void* block, bool unicode, std::vector<std::string>* entries) {
  if (unicode) {
    // Each step passes one entry and its terminator. In "A=1\0B=2\0\0" the second step lands on
    // the last zero, an empty entry, which ends the loop.
    for (const char16_t* entry = static_cast<const char16_t*>(block); *entry != 0;) {
      std::string utf8;
      if (!Utf16ToUtf8(entry, &utf8)) return false;
      entries->push_back(utf8);
      entry += std::char_traits<char16_t>::length(entry) + 1;
    }
  } else {
    for (const char* entry = static_cast<const char*>(block); *entry != 0;) {
      entries->emplace_back(entry);
      entry += std::strlen(entry) + 1;
    }
  }
  return true;
}

// The pointers lead into the strings themselves, so texts must outlive them and stay unchanged
// while they are used. The closing null is what argv and envp need to mark their end.
std::vector<char*> PointersOf(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

void StartReaper(const std::shared_ptr<ChildState>& state) {
  // The lambda copies the shared pointer, which keeps the state alive for a detached thread that
  // nobody joins.
  std::thread([state] { state->Reap(); }).detach();
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

// Splits by the Microsoft C runtime's quoting rules. Any line that is not null yields at least one
// word, possibly empty, and Spawn relies on that when it reads words[0].
std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine) {
  std::vector<std::u16string> words;
  if (commandLine == nullptr) return words;
  const char16_t* p = commandLine;
  // The program name: quotes only group, they escape nothing.
  std::u16string program;
  // Only a quote in first position groups the name, and the name stops at the next quote; text
  // directly after that quote begins the next word.
  if (*p == u'"') {
    ++p;
    while (*p != 0 && *p != u'"') program += *p++;
    if (*p == u'"') ++p;
  } else {
    while (*p != 0 && !IsBlank(*p)) program += *p++;
  }
  words.push_back(program);
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == 0) break;
    std::u16string word;
    bool quoted = false;
    while (*p != 0 && (quoted || !IsBlank(*p))) {
      std::size_t backslashes = 0;
      while (*p == u'\\') {
        ++backslashes;
        ++p;
      }
      if (*p == u'"') {
        // Before a quote, each pair of backslashes stands for one, and an odd one left over makes
        // the quote literal. Three backslashes and a quote give one backslash and a quote
        // character; two and a quote give one backslash, and the quote opens or closes a group.
        word.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          word += u'"';
          ++p;
        } else if (quoted && p[1] == u'"') {
          word += u'"';  // "" inside quotes is one quote, and the quotes go on
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        // Backslashes that no quote follows are ordinary characters, so C:\dir\file comes through
        // unchanged.
        word.append(backslashes, u'\\');
        // The run of backslashes may have reached the end or a separating blank, neither of which
        // belongs in the word, hence the second test.
        if (*p != 0 && (quoted || !IsBlank(*p))) word += *p++;
      }
    }
    // An argument written as "" arrives here as an empty word and is kept, so later arguments do
    // not shift.
    words.push_back(word);
  }
  return words;
}

}  // namespace zembrix::platform

using namespace zembrix::platform;

namespace {

BOOL Spawn(LPCWSTR applicationName, LPWSTR commandLine, BOOL inheritHandles, DWORD creationFlags,
           LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
           LPPROCESS_INFORMATION processInformation) {
  if (commandLine == nullptr || startupInfo == nullptr || processInformation == nullptr ||
      (creationFlags & ~kSupportedFlags) != 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::vector<std::u16string> words = SplitCommandLine(commandLine);
  std::string program;
  // An application name decides which file runs, but the first word of the command line is still
  // what the child receives as argv[0].
  const DWORD notFound = FindProgram(
      applicationName != nullptr ? std::u16string(applicationName) : words[0], &program);
  if (notFound != 0) return Fail(notFound);

  std::vector<std::string> arguments;
  for (const std::u16string& word : words) {
    std::string utf8;
    if (!Utf16ToUtf8(word.c_str(), &utf8)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    arguments.push_back(utf8);
  }
  std::vector<std::string> environmentEntries;
  if (environment != nullptr &&
      !ReadEnvironmentBlock(environment, (creationFlags & CREATE_UNICODE_ENVIRONMENT) != 0,
                            &environmentEntries)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::string folder;
  if (currentDirectory != nullptr) {
    // A path that cannot be mapped comes back empty and is reported as ERROR_DIRECTORY, like a
    // folder that does not exist.
    folder = ToPosixPath(currentDirectory);
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return Fail(ERROR_DIRECTORY);
    }
  }

  std::vector<char*> argv = PointersOf(arguments);
  std::vector<char*> envp = PointersOf(environmentEntries);
  // Created before the launch: if one of these allocations throws, no child exists yet.
  auto state = std::make_shared<ChildState>();
  auto processObject = std::make_shared<ProcessObject>(state);
  auto threadObject = std::make_shared<MainThreadObject>(state);
  // Nothing below allocates until the actions are destroyed again.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The child gets /dev/null as its three standard streams and does not share this process's own.
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                     0);
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  // Runs after the opens above and starts at 3, so the new standard streams survive.
  if (!inheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#else
  (void)inheritHandles;  // the seam opens its own descriptors close-on-exec
#endif
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  sigset_t noSignals;
  sigset_t allSignals;
  sigemptyset(&noSignals);
  sigfillset(&allSignals);
  // A child would otherwise inherit the calling thread's blocked signals, and signals ignored here
  // would stay ignored after the exec.
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &allSignals);
  // The two setters only store their sets; posix_spawn applies them because of these flags.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#if defined(POSIX_SPAWN_SETSID)
  if ((creationFlags & DETACHED_PROCESS) != 0) flags |= POSIX_SPAWN_SETSID;
#endif
  posix_spawnattr_setflags(&attributes, flags);

  pid_t pid = 0;
  int error = 0;
  try {
    // If the thread cannot be created, std::thread throws and no reaper exists, so there is
    // nothing to abandon on that path.
    StartReaper(state);  // before the child, so that no child ever runs without one
  } catch (const std::exception&) {
    error = EAGAIN;
  }
  if (error == 0) {
    // posix_spawn returns the error number itself, so errno is not consulted.
    error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(),
                        environment != nullptr ? envp.data() : environ);
    if (error == 0) {
      state->Started(pid);
    } else {
      state->Abandon();
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error == EAGAIN) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (error != 0) return Fail(Win32ErrorFromErrno(error));

  processInformation->hProcess = RegisterHandle(processObject);
  processInformation->hThread = RegisterHandle(threadObject);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  // The process id doubles as the thread id; on Linux a process's main thread has the same number.
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    LPSECURITY_ATTRIBUTES /*processAttributes*/,
                    LPSECURITY_ATTRIBUTES /*threadAttributes*/, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation) {
  // Like the system call it stands for, it reports failures and never throws.
  try {
    return Spawn(applicationName, commandLine, inheritHandles, creationFlags, environment,
                 currentDirectory, startupInfo, processInformation);
  } catch (const std::exception&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                    LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation) {
  try {
    if (commandLine == nullptr || startupInfo == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string application;
    std::u16string line;
    std::u16string folder;
    if ((applicationName != nullptr && !Utf8ToUtf16(applicationName, &application)) ||
        !Utf8ToUtf16(commandLine, &line) ||
        (currentDirectory != nullptr && !Utf8ToUtf16(currentDirectory, &folder))) {
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    STARTUPINFOW wide{};
    wide.cb = sizeof wide;
    wide.dwFlags = startupInfo->dwFlags;
    wide.wShowWindow = startupInfo->wShowWindow;
    // The environment block is passed on unconverted, so the Unicode flag is cleared to have it
    // read as narrow text whatever the caller set. The command line goes in as this function's own
    // writable copy.
    return CreateProcessW(applicationName != nullptr ? application.c_str() : nullptr, &line[0],
                          processAttributes, threadAttributes, inheritHandles,
                          creationFlags & ~CREATE_UNICODE_ENVIRONMENT, environment,
                          currentDirectory != nullptr ? folder.c_str() : nullptr, &wide,
                          processInformation);
  } catch (const std::exception&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  std::shared_ptr<ProcessObject> object = LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  if (exitCode == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (!object->State().ExitCode(exitCode)) return Fail(ERROR_GEN_FAILURE);
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  std::shared_ptr<ProcessObject> object = LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  if (!object->State().Terminate(exitCode)) return Fail(ERROR_ACCESS_DENIED);
  return TRUE;
}
