// What start-up does to the files of the product data folder: rotation of old logs, removal of
// left-over check-out files, and the settings lines.
#pragma once

#include <cstdint>
#include <string>

// Logs at or above this size are moved into numbered older generations at start-up.
constexpr std::int64_t kLogRotationSize = 2097152;

// Rotates folder\name+extension when it has reached kLogRotationSize: it becomes ".1", older
// generations shift up to ".9", the oldest goes. File errors are silent. Returns whether the
// file was rotated.
bool RotateLogFile(const std::string& folder, const std::string& name,
                   const std::string& extension);
// The three logs that start-up rotates.
void RotateStartupLogs(const std::string& folder);

// Deletes the check-out files that an earlier job left behind: exactly the engine's own
// "TranscodeSource<id>-<n>" and older "TranscodeSource<id>" files with the extension "aaf" or
// "jpg" (any case), except those whose id is that of a process that still runs (another host's,
// or another job object's of this one, live sources). Other files of the folder, which several
// hosts may share, stay, and so do the results kept after a failed check-in. Returns the number
// of files deleted.
int DeleteLeftOverCheckoutFiles(const std::string& folder);

// The settings file inside the product data folder.
constexpr const char* kSettingsFileName = "XCodeSettings.txt";

// Reads the settings lines of path: "uselocalrsc=true" at a line's start sets *localReelscan,
// otherwise "uselocalrsc=false" clears it. A file that cannot be opened changes nothing.
void ReadSettingsLines(const std::string& path, bool* localReelscan);
