// The check-in list file of remote news-editing jobs: an XML list of the produced composition
// files, written beside the job's metadata file for the news-editing client to pick up.
#pragma once

#include <string>
#include <vector>

// "<metadata file>.lst".
std::string CheckinListPath(const std::string& metadataFile);

// Text as XML character data: the five markup characters become their entities; every other
// byte (UTF-8 included) stays as it is.
std::string EscapeXmlText(const std::string& text);

// The file's text with "\n" line ends (text mode on the target platform turns them into CR LF);
// items with an empty path are left out. A path is written as given but for the markup
// characters, escaped so that a name with "&" or "<" cannot break or change the list.
std::string CheckinListText(const std::vector<std::string>& paths);

enum class CheckinListWrite { kWritten, kNotOpened, kNotWritten };

// Writes the list in text mode. A list that cannot be written in full (a full disk) is removed:
// the news-editing client would take a list cut short for the whole result.
CheckinListWrite WriteCheckinListFile(const std::string& path,
                                      const std::vector<std::string>& paths);
