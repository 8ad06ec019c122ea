/*
 * Reads the text of a .reg export into a Store of keys, each with its typed values as raw bytes.
 * Parse drives the work: the file's bytes are decoded to UTF-8, joined into logical lines, checked
 * for a known header and then applied in file order, so a later entry overrides or deletes an
 * earlier one. Key paths and value names are lower-cased on the way in, which makes lower case the
 * form to look them up by. Beside the keys the store keeps an implied set, holding each key
 * together with its ancestors, and the two must change together.
 */
#include "platform/common/reg_file.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/paths.h"

namespace zembrix::platform::regfile {

// The roots a .reg file may name, and the predefined handles that stand for them.
const RootRow kRoots[4] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
};

// Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters pass unchanged and the
// length stays the same. ParseValue relies on that length when it applies an offset found in the
// lowered copy to the original text.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return text;
}

bool IsTextType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

namespace {

// Stores each UTF-16 unit low byte first and adds no terminator; callers run Terminate afterwards.
std::vector<BYTE> TextValue(const std::u16string& text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

// Text read from a file may lack its terminator; what callers get is always terminated.
void Terminate(Value* value) {
  if (!IsTextType(value->type)) return;
  // An odd byte count is first padded to whole UTF-16 units, since the terminator test looks at
  // the last two bytes as one unit. For example 41 00 42 becomes 41 00 42 00 and then gains 00 00,
  // while empty data becomes just 00 00.
  if (value->data.size() % 2) value->data.push_back(0);
  std::size_t n = value->data.size();
  if (n < 2 || value->data[n - 1] != 0 || value->data[n - 2] != 0) {
    value->data.push_back(0);
    value->data.push_back(0);
  }
}

// The file's text as UTF-8: UTF-16LE with its byte-order mark, UTF-8 with or without one.
bool DecodeFile(const std::string& bytes, std::string* text) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string wide;
    // Starts after the two mark bytes and takes pairs, low byte first; a lone last byte is
    // dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return Utf16ToUtf8(wide.c_str(), text);
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    *text = bytes.substr(3);
  } else {
    *text = bytes;
  }
  return true;
}

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// A quoted string at text[*pos] (on the opening quote), with \\ and \" escapes; *pos ends past
// the closing quote.
bool ParseQuoted(const std::string& text, std::size_t* pos, std::string* out) {
  if (*pos >= text.size() || text[*pos] != '"') return false;
  out->clear();
  for (std::size_t i = *pos + 1; i < text.size(); ++i) {
    char c = text[i];
    // Only these two escapes are folded. A backslash before any other character stays as it is, so
    // \n in the file remains two characters.
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      *out += text[++i];
    } else if (c == '"') {
      *pos = i + 1;
      return true;
    } else {
      *out += c;
    }
  }
  // Without a closing quote *pos is unchanged, but *out may already hold part of the text.
  return false;
}

bool ParseHexBytes(const std::string& text, std::vector<BYTE>* out) {
  out->clear();
  std::string digits;
  // Turns the digits gathered so far into one byte. One digit is enough, more than two are an
  // error, and no digits at all count as success, which is what lets an empty list or a trailing
  // comma through.
  auto flush = [&]() {
    if (digits.empty()) return true;
    if (digits.size() > 2) return false;
    out->push_back(static_cast<BYTE>(std::strtoul(digits.c_str(), nullptr, 16)));
    digits.clear();
    return true;
  };
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (c == ',') {
      // A comma must follow a digit: "1,2," gives 01 02, while ",1" and "1,,2" are refused.
      if (digits.empty() || !flush()) return false;
    } else if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return flush();
}

// The value text after '='; nullopt when it is not one of the export format's forms.
std::optional<Value> ParseValue(const std::string& text, bool regedit4) {
  Value value;
  if (!text.empty() && text[0] == '"') {
    std::size_t pos = 0;
    std::string content;
    // Only blanks may follow the closing quote; anything else rejects the whole value.
    if (!ParseQuoted(text, &pos, &content) || !Trim(text.substr(pos)).empty()) return std::nullopt;
    std::u16string wide;
    if (!Utf8ToUtf16(content, &wide)) return std::nullopt;
    value.type = REG_SZ;
    value.data = TextValue(wide);
    Terminate(&value);
    return value;
  }
  std::string lower = Lower(text);
  if (lower.compare(0, 6, "dword:") == 0) {
    std::string digits = Trim(text.substr(6));
    // At most eight hex digits, so the number fits in 32 bits.
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return std::nullopt;
    }
    DWORD number = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
    value.type = REG_DWORD;
    // Least significant byte first: dword:00000102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    return value;
  }
  std::size_t colon = lower.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string kind = lower.substr(0, colon);
  if (kind == "hex") {
    value.type = REG_BINARY;
  } else if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')') {
    // Takes what stands between "hex(" and ")": for "hex(7)" the size is 6, so one character from
    // offset 4, giving type 7. The digits are hexadecimal, so "hex(b)" is type 11.
    std::string digits = kind.substr(4, kind.size() - 5);
    if (digits.empty() || digits.find_first_not_of("0123456789abcdef") != std::string::npos) {
      return std::nullopt;
    }
    value.type = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
  } else {
    return std::nullopt;
  }
  if (!ParseHexBytes(text.substr(colon + 1), &value.data)) return std::nullopt;
  // REGEDIT4 wrote text values in the narrow code page, one byte a character.
  if (regedit4 && IsTextType(value.type)) {
    std::string narrow(value.data.begin(), value.data.end());
    std::u16string wide;
    // UTF-8 is tried first; if that conversion fails, each byte becomes the UTF-16 unit of the
    // same value, so E9 is stored as E9 00.
    if (!Utf8ToUtf16(narrow, &wide)) {
      wide.clear();
      for (BYTE b : value.data) wide += static_cast<char16_t>(b);
    }
    value.data = TextValue(wide);
  }
  Terminate(&value);
  return value;
}

// "HKEY_LOCAL_MACHINE\Software\X" -> its lower-case path with the root's full name; nullopt for
// an unknown root.
std::optional<std::string> NormalKeyPath(const std::string& path) {
  std::string lower = Lower(path);
  while (!lower.empty() && lower.back() == '\\') lower.pop_back();
  std::size_t slash = lower.find('\\');
  // With no backslash slash is npos and the whole path is the root, so a bare root name is
  // accepted too.
  std::string root = lower.substr(0, slash);
  for (const RootRow& row : kRoots) {
    if (root == Lower(row.name)) return lower;
  }
  return std::nullopt;
}

// Records the key and each ancestor: hkey_users\a\b adds hkey_users, hkey_users\a and the full
// path.
void Imply(Store* store, const std::string& key) {
  for (std::size_t slash = key.find('\\'); slash != std::string::npos;
       slash = key.find('\\', slash + 1)) {
    store->implied.insert(key.substr(0, slash));
  }
  store->implied.insert(key);
}

void RemoveKeyTree(Store* store, const std::string& key) {
  // The backslash test keeps siblings with a common prefix: removing hkey_users\a also takes
  // hkey_users\a\b but leaves hkey_users\ab.
  auto below = [&](const std::string& candidate) {
    return candidate == key ||
           (candidate.size() > key.size() && candidate.compare(0, key.size(), key) == 0 &&
            candidate[key.size()] == '\\');
  };
  for (auto it = store->keys.begin(); it != store->keys.end();) {
    it = below(it->first) ? store->keys.erase(it) : std::next(it);
  }
  // Rebuilt from the remaining keys, because an ancestor of the removed key may still be implied
  // by another one.
  store->implied.clear();
  for (const auto& entry : store->keys) Imply(store, entry.first);
}

// Lines with a trailing '\' continue on the next line (long hex data).
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  std::string line;
  std::string pending;
  bool continuing = false;
  while (std::getline(input, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Indentation of a continuation line is dropped, so the joined hex list has no gap.
    std::string piece = continuing ? Trim(line) : line;
    std::string trimmedRight = piece;
    while (!trimmedRight.empty() && (trimmedRight.back() == ' ' || trimmedRight.back() == '\t')) {
      trimmedRight.pop_back();
    }
    // A line that opens with '[' is never continued, so a key path ending in a backslash cannot
    // swallow the line after it.
    if (!trimmedRight.empty() && trimmedRight.back() == '\\' && Trim(trimmedRight)[0] != '[') {
      pending += trimmedRight.substr(0, trimmedRight.size() - 1);
      continuing = true;
      continue;
    }
    pending += piece;
    lines.push_back(pending);
    pending.clear();
    continuing = false;
  }
  // Keeps the text gathered when the input ends on a continued line.
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

}  // namespace

// Merges into whatever the store already holds. False means the text could not be decoded or has
// no known header, and the store is then untouched; after the header, malformed entries are
// skipped and the result is still true.
bool Parse(const std::string& fileBytes, Store* store) {
  std::string text;
  if (!DecodeFile(fileBytes, &text)) return false;
  std::vector<std::string> lines = LogicalLines(text);
  auto line = lines.begin();
  while (line != lines.end() && Trim(*line).empty()) ++line;
  if (line == lines.end()) return false;
  std::string header = Trim(*line);
  bool regedit4 = header == "REGEDIT4";
  if (!regedit4 && header != "Windows Registry Editor Version 5.00") return false;

  std::optional<std::string> section;
  for (++line; line != lines.end(); ++line) {
    std::string entry = Trim(*line);
    if (entry.empty() || entry[0] == ';') continue;
    if (entry[0] == '[') {
      // Cleared before the header is checked, so values under a malformed, unknown or removed key
      // are skipped instead of landing in the previous section.
      section.reset();
      if (entry.back() != ']') continue;
      std::string name = entry.substr(1, entry.size() - 2);
      bool remove = !name.empty() && name[0] == '-';
      std::optional<std::string> key = NormalKeyPath(remove ? name.substr(1) : name);
      if (!key) continue;  // a root we do not keep: its values are skipped
      if (remove) {
        RemoveKeyTree(store, *key);
        continue;
      }
      section = key;
      // Creates the key even if no values follow; a key that exists keeps its values.
      store->keys[*key];
      Imply(store, *key);
      continue;
    }
    if (!section) continue;
    std::string name;
    std::size_t pos = 0;
    // '@' leaves the name empty, and that empty string is the default value's slot in the map.
    if (entry[0] == '@') {
      pos = 1;
    } else if (!ParseQuoted(entry, &pos, &name)) {
      continue;
    }
    std::string rest = Trim(entry.substr(pos));
    if (rest.empty() || rest[0] != '=') continue;
    std::string valueText = Trim(rest.substr(1));
    auto& values = store->keys[*section];
    // An unquoted "-" deletes the value, while the key itself stays.
    if (valueText == "-") {
      values.erase(Lower(name));
      continue;
    }
    std::optional<Value> value = ParseValue(valueText, regedit4);
    // A value that does not parse leaves an earlier one of the same name in place.
    if (value) values[Lower(name)] = std::move(*value);
  }
  return true;
}

}  // namespace zembrix::platform::regfile
