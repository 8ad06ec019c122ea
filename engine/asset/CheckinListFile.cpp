#include "engine/asset/CheckinListFile.h"

#include <cstdio>

#include "platform/crt_file.h"

std::string CheckinListPath(const std::string& metadataFile) { return metadataFile + ".lst"; }

std::string CheckinListText(const std::vector<std::string>& paths) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<startaaflist>\n";
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    text += "<aaffilepath>" + path + "</aaffilepath>\n";
  }
  text += "</startaaflist>\n";
  return text;
}

bool WriteCheckinListFile(const std::string& path, const std::vector<std::string>& paths) {
  std::FILE* out = zembrix::platform::OpenCrtFile(path.c_str(), "w");
  if (out == nullptr) return false;
  std::string text = CheckinListText(paths);
  std::fwrite(text.data(), 1, text.size(), out);  // write errors are not checked, as specified
  std::fclose(out);
  return true;
}
