// Where the reference bridge runs: it is always a Linux program. A test of the Linux build
// shares its file system; a test of the Windows build runs under wine on the same machine, whose
// drives are Linux folders and whose CreateProcessW starts a Linux program (without giving a
// handle to wait on or end it). The build picks the body (BridgeHost_posix.cpp or
// BridgeHost_wine.cpp).
#pragma once

#include <string>

namespace zembrix::refbridge::host {

// A Linux file's path for this process's CreateProcessW; empty when it has none (Windows
// itself, without wine).
std::u16string ProgramPath(const std::string& linuxPath);
// Whether this process sees the Linux file.
bool Exists(const std::string& linuxPath);

// The Linux path of a path of this process's file system; empty when it maps to none.
std::string LinuxPath(const std::string& localPath);

// A file of this process in the Windows form its server commands read: C: is the root on
// Linux; under wine the path is that already (the bridge maps wine's drives).
std::string ClientPath(const std::string& localPath);

// The bridge's drive table (its ZEMBRIX_DRIVES) for the client's Windows paths: empty where its
// default (C: is the root) is right.
std::string DriveTable();

}  // namespace zembrix::refbridge::host
