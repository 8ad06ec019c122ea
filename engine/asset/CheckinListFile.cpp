#include "engine/asset/CheckinListFile.h"

#include <cstdio>

#include "platform/crt_file.h"
#include "platform/files.h"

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

CheckinListWrite WriteCheckinListFile(const std::string& path,
                                      const std::vector<std::string>& paths) {
  std::FILE* out = zembrix::platform::OpenCrtFile(path.c_str(), "w");
  if (out == nullptr) return CheckinListWrite::kNotOpened;
  const std::string text = CheckinListText(paths);
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The buffered bytes reach the disk only here, so a full disk shows at the flush or the close.
  written = std::fflush(out) == 0 && written;
  written = std::fclose(out) == 0 && written;
  if (written) return CheckinListWrite::kWritten;
  DeleteFileA(path.c_str());
  return CheckinListWrite::kNotWritten;
}
