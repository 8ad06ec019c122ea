#include "qrk/runtime/BridgeLocation.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/CVyrException.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/VyrSystemServices.h"
#include "platform/dynload.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrTPSocketConnection.h"

namespace vyrqrk {
namespace BridgeLocation {
namespace {

constexpr std::int32_t kBridgeStartupFailure = 306;

struct StartupFailure {
  int messageId;
  int descriptionId;
};
constexpr StartupFailure kNotStarted = {2, 59};
constexpr StartupFailure kOtherMachine = {3, 60};
constexpr StartupFailure kInvalidPort = {19, 61};
constexpr StartupFailure kTimedOut = {4, 61};

[[noreturn]] void RaiseStartupFailure(const StartupFailure& failure) {
  throw CVyrInternalQRKException(failure.messageId, failure.descriptionId,
                                 Vyr::CVyrBSTR(u"vyrqrk::CTolvexBridgeStartupException:\n"
                                               u"CVyrConnection::Init()\n"),
                                 kBridgeStartupFailure);
}

constexpr char16_t kSeparator = u'\\';

bool IsDriveRooted(const Vyr::CVyrBSTR& text) {
  return text.GetLength() >= 3 && text.GetText()[1] == u':' && text.GetText()[2] == kSeparator;
}

// Absolute in the Windows sense: a drive with its root, a share or a long path. "C:x" and "\x"
// depend on the current directory or drive and are not.
bool IsAbsolute(const Vyr::CVyrBSTR& text) {
  return IsDriveRooted(text) || Vyr::CVyrPathWin32::IsUncText(text) ||
         Vyr::CVyrPathWin32::IsLongPathText(text);
}

bool IsExistingFile(const Vyr::CVyrBSTR& path) {
  try {
    return (Vyr::CVyrPathWin32::GetAttributesAt(path) & FILE_ATTRIBUTE_DIRECTORY) == 0;
  } catch (const Vyr::CVyrException&) {
    return false;
  }
}

// The absolute form of a candidate, relative ones joined to the client library's folder
// (a root-relative one to that folder's drive); empty when there is none.
Vyr::CVyrBSTR Absolute(Vyr::CVyrBSTR text) {
  text.Replace(u'/', kSeparator);
  const bool driveRelative = text.GetLength() >= 2 && text.GetText()[1] == u':' &&
                             !IsDriveRooted(text);
  if (text.IsEmpty() || driveRelative) return Vyr::CVyrBSTR();
  try {
    if (IsAbsolute(text)) {
      Vyr::CVyrNewPointer<Vyr::CVyrPathBase> path(Vyr::CVyrPathWin32::MakeAbsolute(text, nullptr));
      return path->GetPath();
    }
    const Vyr::CVyrBSTR folder = ClientLibraryFolder();
    if (folder.IsEmpty()) return Vyr::CVyrBSTR();
    const Vyr::CVyrDirectoryPathWin32 base(folder);
    Vyr::CVyrNewPointer<Vyr::CVyrPathBase> path(Vyr::CVyrPathWin32::MakeAbsolute(text, &base));
    return path->GetPath();
  } catch (const Vyr::CVyrException&) {
    return Vyr::CVyrBSTR();  // a ".." above the root
  }
}

// The absolute form of a candidate when it names an existing file; empty otherwise.
Vyr::CVyrBSTR ExistingFile(const Vyr::CVyrBSTR& candidate) {
  Vyr::CVyrBSTR path = Absolute(candidate);
  return !path.IsEmpty() && IsExistingFile(path) ? path : Vyr::CVyrBSTR();
}

Vyr::CVyrBSTR InFolder(Vyr::CVyrBSTR folder, bool separatorUnlessPresent) {
  if (folder.IsEmpty()) return folder;
  const bool endsInSeparator = folder.GetText()[folder.GetLength() - 1] == kSeparator;
  if (!separatorUnlessPresent || !endsInSeparator) folder.Append(kSeparator);
  folder.Append(kBridgeExecutableName);
  return folder;
}

// atoi's reading: blanks, an optional sign, then the digits up to the first other character;
// saturates instead of overflowing, so that a huge number stays out of range.
std::int32_t LeadingNumber(const Vyr::CVyrBSTR& text) {
  const char16_t* p = text.GetText();
  if (p == nullptr) return 0;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  const bool negative = *p == u'-';
  if (*p == u'-' || *p == u'+') ++p;
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    value = value * 10 + (*p - u'0');
    if (value > -kLowest) value = -kLowest;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(value > kHighest ? kHighest : value);
}

}  // namespace

Vyr::CVyrBSTR ReadClientRegistryValue(HKEY root, const char* valueName, bool use32BitView) {
  REGSAM access = KEY_QUERY_VALUE;
  if (use32BitView) access |= KEY_WOW64_32KEY;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, kClientRegistryKey, 0, access, &key) != ERROR_SUCCESS) {
    return Vyr::CVyrBSTR();
  }
  char buffer[kRegistryValueBuffer] = {};
  DWORD size = sizeof buffer;
  const LSTATUS status =
      RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return Vyr::CVyrBSTR();
  // A stored text need not carry its terminator.
  std::int64_t length = 0;
  while (length < size && buffer[length] != '\0') ++length;
  return Vyr::CVyrBSTR(buffer, length);
}

Vyr::CVyrBSTR ResolveBridgeExecutable(const CStringVariant& given) {
  CStringVariant givenText(given);
  const Vyr::CVyrBSTR candidates[] = {
      Vyr::CVyrBSTR(givenText.GetBufferWide()),
      InFolder(ReadClientRegistryValue(HKEY_LOCAL_MACHINE, kBridgeInstallationPathValue, true),
               true),
      InFolder(ReadClientRegistryValue(HKEY_LOCAL_MACHINE, kInstallationPathValue, true), false),
      Vyr::GetEnv(Vyr::CVyrBSTR(kExecutableVariable)),
  };
  for (const Vyr::CVyrBSTR& candidate : candidates) {
    Vyr::CVyrBSTR path = ExistingFile(candidate);
    if (!path.IsEmpty()) return path;
  }
  return Vyr::CVyrBSTR(kBridgeExecutableName);
}

Vyr::CVyrBSTR ResolveBridgeHost() {
  Vyr::CVyrBSTR host = Vyr::GetEnv(Vyr::CVyrBSTR(kHostVariable));
  return host.IsEmpty() ? Vyr::CVyrBSTR(kLoopbackHost) : host;
}

std::int32_t ResolveBridgePort() {
  const std::int32_t port = LeadingNumber(Vyr::GetEnv(Vyr::CVyrBSTR(kPortVariable)));
  return port == 0 ? kDefaultPort : port;
}

void CheckBridgeHost(const Vyr::CVyrBSTR& host) {
  if (host == Vyr::CVyrBSTR(kLoopbackHost)) return;
  try {
    const Vyr::CVyrBSTR computer = Vyr::GetLocalComputerName();
    if (!computer.IsEmpty() && host.CompareNoCase(computer.GetText()) == 0) return;
  } catch (const Vyr::CVyrException&) {
    // Without the computer's name only the loopback address is known to be this computer.
  }
  RaiseStartupFailure(kOtherMachine);
}

void CheckBridgePort(std::int32_t port) {
  if (port < 1 || port > kHighestPort) RaiseStartupFailure(kInvalidPort);
}

void StartBridge(const Vyr::CVyrBSTR& executable) {
  // The path becomes the first word of a command line: a quote in it would end that word early.
  if (!IsAbsolute(executable) || executable.Find(u'"') >= 0 || !IsExistingFile(executable)) {
    RaiseStartupFailure(kNotStarted);
  }
  try {
    Vyr::ExecuteProcess(executable, nullptr, 0, false, true);
  } catch (const Vyr::CVyrException&) {
    RaiseStartupFailure(kNotStarted);
  }
}

void ConnectToBridge(Vyr::CVyrTPSocketConnection& connection, const Vyr::CVyrBSTR& executable,
                     const Vyr::CVyrBSTR& host, std::int32_t port) {
  CheckBridgeHost(host);
  CheckBridgePort(port);
  for (std::int32_t remaining = kConnectAttempts;;) {
    try {
      connection.Connect(host, port);
      SendWithoutDelay(connection);
      return;
    } catch (const Vyr::CVyrException&) {
      try {
        connection.Close();
      } catch (const Vyr::CVyrException&) {
        // The attempt has failed already; what closing it says adds nothing.
      }
    }
    if (--remaining == 0) RaiseStartupFailure(kTimedOut);
    if (remaining == kConnectAttempts - 1) StartBridge(executable);
    Vyr::SleepMilliseconds(RetryPauseMs(kConnectAttempts - remaining));
  }
}

std::int32_t RetryPauseMs(std::int32_t refused) {
  std::int32_t before = 0;  // the pauses after the earlier refusals
  std::int32_t pause = 0;
  for (std::int32_t k = 1; k <= refused && k < kConnectAttempts; ++k) {
    const std::int32_t share = (kConnectWindowMs - before) / (kConnectAttempts - k);
    pause = std::min(k * kRetryPauseStepMs, share);
    before += pause;
  }
  return pause;
}

void SendWithoutDelay(Vyr::CVyrTPSocketConnection& connection) {
  Vyr::CVyrSocket* socket = connection.GetSocket();
  if (socket == nullptr) return;
  try {
    socket->SetNoDelay(true);
  } catch (const Vyr::CVyrException&) {
    // Only slower: the bytes still go out.
  }
}

Vyr::CVyrBSTR ClientLibraryFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&ClientLibraryFolder), &self)) {
    return Vyr::CVyrBSTR();
  }
  std::vector<char16_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return Vyr::CVyrBSTR();
    if (length < path.size()) {
      Vyr::CVyrBSTR file(path.data(), static_cast<std::int32_t>(length));
      const std::int32_t separator = file.ReverseFind(kSeparator);
      return separator < 0 ? Vyr::CVyrBSTR() : file.Mid(0, separator + 1);
    }
    if (path.size() >= 32768) return Vyr::CVyrBSTR();
    path.resize(path.size() * 2);
  }
}

Vyr::CVyrBSTR ExistingFileOf(const Vyr::CVyrBSTR& candidate) { return ExistingFile(candidate); }

}  // namespace BridgeLocation
}  // namespace vyrqrk
