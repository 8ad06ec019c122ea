#include "engine/ValueForms.h"

namespace {

bool IsCutCharacter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Cut(std::string text) {
  std::string::size_type end = text.size();
  while (end > 0 && IsCutCharacter(text[end - 1])) --end;
  if (end == 0) return text;  // empty or only blanks: kept whole
  text.resize(end);
  return text;
}

}  // namespace

std::string UpperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string UpperCutForm(const char* value) { return Cut(UpperCased(value ? value : "")); }

std::string CutForm(const char* value) { return Cut(value ? value : ""); }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return UpperCutForm(a.c_str()) == UpperCutForm(b.c_str());
}

bool EqualsUpperCased(const std::string& a, const std::string& b) {
  return UpperCased(a) == UpperCased(b);
}
