// The Windows .reg export format, read into a tree of keys and values: the POSIX registry's store
// and, on Windows, what tests load onto a private key. Internal to the platform library.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/win32_types.h"

namespace zembrix::platform::regfile {

struct RootRow {
  const char* name;
  HKEY key;
};

// The roots a .reg file may name, and the predefined handles that stand for them.
extern const RootRow kRoots[4];

// A-Z folded to a-z; key and value names match ignoring case.
std::string Lower(std::string text);

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // text values as UTF-16LE with their terminator
};

// Keys by their lower-case full path ("hkey_local_machine\software\x").
struct Store {
  std::map<std::string, std::map<std::string, Value>> keys;
  std::set<std::string> implied;  // every key and each of its ancestors
};

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ.
bool IsTextType(DWORD type);

// Reads a .reg export ("REGEDIT4" or "Windows Registry Editor Version 5.00"; UTF-8, or UTF-16LE
// with a byte-order mark) into the store; false when it is not one.
bool Parse(const std::string& fileBytes, Store* store);

}  // namespace zembrix::platform::regfile
