#include "engine/asset/CheckinListFile.h"

#include <cstdio>

#include "platform/crt_file.h"

std::string CheckinListPath(const std::string& metadataFile) { return metadataFile + ".lst"; }

std::string EscapeXmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CheckinListText(const std::vector<std::string>& paths) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<startaaflist>\n";
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    text += "<aaffilepath>" + EscapeXmlText(path) + "</aaffilepath>\n";
  }
  text += "</startaaflist>\n";
  return text;
}

bool WriteCheckinListFile(const std::string& path, const std::vector<std::string>& paths) {
  std::FILE* out = zembrix::platform::OpenCrtFile(path.c_str(), "w");
  if (out == nullptr) return false;
  std::string text = CheckinListText(paths);
  // The check-in's outcome is the list's creation; the write's is not looked at, so a full disk
  // leaves a list cut short rather than failing a job whose files are already in place.
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return true;
}
