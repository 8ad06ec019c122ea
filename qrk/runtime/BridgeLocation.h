// Where the bridge process is: its executable, host and port, from the caller, the client's
// registry key and the environment, and the start of a bridge that does not answer yet.
//
// Because the bridge is started by this library and its connection carries credentials in the
// clear, what the settings may name is narrowed to the safe forms:
// - the executable is started only from an absolute path to an existing file, without a shell,
//   never through the search path or the current directory; a relative path is taken relative
//   to the folder of the library that holds the client library;
// - the host must be this computer ("127.0.0.1" or its own name), checked before connecting;
// - the port must lie in 1-65535.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "platform/win32_types.h"
#include "qrk/values/CStringVariant.h"

namespace Vyr {
class CVyrTPSocketConnection;
}

namespace vyrqrk {
namespace BridgeLocation {

inline constexpr char kClientRegistryKey[] =
    "Software\\Korvane Technology\\Guildhall\\Korvane Guildhall Client";
inline constexpr char kBridgeInstallationPathValue[] = "BridgeInstallationPath";
inline constexpr char kInstallationPathValue[] = "InstallationPath";
inline constexpr char16_t kBridgeExecutableName[] = u"ghTolvexBridge.exe";
inline constexpr char16_t kExecutableVariable[] = u"VYR_GH_TOLVEXBRIDGE_EXEC";
inline constexpr char16_t kHostVariable[] = u"VYR_GH_TOLVEXBRIDGE_SERVER";
inline constexpr char16_t kPortVariable[] = u"VYR_GH_TOLVEXBRIDGE_PORT";
inline constexpr char16_t kLoopbackHost[] = u"127.0.0.1";
constexpr std::int32_t kDefaultPort = 8322;
constexpr std::int32_t kHighestPort = 65535;
constexpr std::int32_t kConnectAttempts = 60;
// A started bridge listens well within a second, so the pauses between refused attempts start
// short and grow by a step each time, until they reach an even share of what is left of the
// window that kConnectAttempts pauses of kRetryPauseMs make: a bridge slow to start has as long
// as ever before the attempts give up.
constexpr std::int32_t kRetryPauseStepMs = 50;
constexpr std::int32_t kRetryPauseMs = 1000;
constexpr std::int32_t kConnectWindowMs = (kConnectAttempts - 1) * kRetryPauseMs;
// Bytes, the terminator included; a longer value reads as empty.
constexpr DWORD kRegistryValueBuffer = 256;

// The value of the client's registry key under root as text; empty when the key or the value
// cannot be read or the value is longer than the buffer.
Vyr::CVyrBSTR ReadClientRegistryValue(HKEY root, const char* valueName, bool use32BitView);

// The first of: the given path; "BridgeInstallationPath" with "\" appended unless it ends in
// one, then the executable name; "InstallationPath", "\" (always) and the executable name; the
// executable variable. Each must name an existing file; relative ones are taken relative to the
// client library's folder and returned absolute. Otherwise the bare executable name, which
// StartBridge refuses.
Vyr::CVyrBSTR ResolveBridgeExecutable(const CStringVariant& given);
// The host variable when set and not empty, else "127.0.0.1".
Vyr::CVyrBSTR ResolveBridgeHost();
// The port variable read as a decimal number by its leading digits (an optional blank run and
// sign first); unset, empty, unreadable or 0 gives 8322. The number is not range-checked here.
std::int32_t ResolveBridgePort();

// Internal QRK exception 306 (message 3, description 60) unless the host is exactly
// "127.0.0.1" or this computer's name in any case.
void CheckBridgeHost(const Vyr::CVyrBSTR& host);
// Internal QRK exception 306 (message 19, description 61) for a port outside 1-65535.
void CheckBridgePort(std::int32_t port);
// Starts the executable detached, hidden, without arguments and without waiting. Anything but an
// absolute path to an existing file, and any failure of the start, raises internal QRK exception
// 306 (message 2, description 59).
void StartBridge(const Vyr::CVyrBSTR& executable);

// The pause after the given number of refused attempts (1 to kConnectAttempts - 1); the pauses
// of a whole loop add up to kConnectWindowMs.
std::int32_t RetryPauseMs(std::int32_t refused);

// Connects the socket connection to the bridge. The host and port are checked first. A refused
// attempt closes the connection, starts the bridge after the first one (StartBridge) and pauses
// (RetryPauseMs) before the next; once kConnectAttempts have failed, internal QRK exception 306
// (message 4, description 61). A bridge that already listens is used at once. The connected
// socket sends without delay (SendWithoutDelay).
void ConnectToBridge(Vyr::CVyrTPSocketConnection& connection, const Vyr::CVyrBSTR& executable,
                     const Vyr::CVyrBSTR& host, std::int32_t port);

// Every command waits for its answer, so a command that leaves in more than one send (a streamed
// block behind its command, anything longer than the stream buffer) must not have its last
// piece held back until the bridge acknowledges the first, which it delays: the bridge
// connection's socket turns the no-delay option on. A socket that refuses it keeps working.
void SendWithoutDelay(Vyr::CVyrTPSocketConnection& connection);

// The absolute form of a path that names an existing file, a relative one taken relative to the
// client library's folder; empty otherwise. The desktop client is found the same way.
Vyr::CVyrBSTR ExistingFileOf(const Vyr::CVyrBSTR& candidate);

// The folder of the library that holds the client library, ending in "\"; empty when the
// system cannot tell.
Vyr::CVyrBSTR ClientLibraryFolder();

}  // namespace BridgeLocation
}  // namespace vyrqrk
