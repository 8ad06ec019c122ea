#include "engine/asset/AssetTexts.h"

#include "engine/asset/QRKText.h"
#include "qrk/values/CStringVariantArray.h"

std::string ReplacementCharacterOf(const std::string& value) {
  static constexpr char kNoReplacement[] = "none";
  if (value.size() == 2) return std::string();
  if (value.size() != 3) return kNoReplacement;
  const unsigned char c = static_cast<unsigned char>(value[1]);
  static constexpr char kRefused[] = "\\/:*?\"<>|";
  if (c >= 0x80 || c == '\0' || std::string(kRefused).find(static_cast<char>(c)) != std::string::npos) {
    return kNoReplacement;
  }
  return std::string(1, static_cast<char>(c));
}

// Every piece up to a "/" and the rest after the last one, empty pieces included.
void SplitPath(const std::string& text, vyrqrk::CStringVariantArray& list) {
  std::size_t start = 0;
  for (std::size_t slash = text.find('/'); slash != std::string::npos;
       slash = text.find('/', start)) {
    list.Add(QRKText(text.substr(start, slash - start)));
    start = slash + 1;
  }
  list.Add(QRKText(text.substr(start)));
}
