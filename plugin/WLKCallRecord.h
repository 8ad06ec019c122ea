// The plug-in's shared state behind WLKScript.h: the current script and the record of calls.
#pragma once

#include <string>
#include <vector>

#include "plugin/WLKScript.h"

namespace wlk {

// A copy of the script now in force.
WLKScript CurrentScript();

// Appends one call to the record; never throws (a call that cannot be recorded is dropped).
void RecordCall(const char* name, std::vector<std::string> args) noexcept;

// Argument texts as the record writes them.
std::string FlagArg(bool flag);
std::string TextArg(const char* text);
std::string IntArg(long long value);
std::string PointerArg(const void* pointer);

}  // namespace wlk
