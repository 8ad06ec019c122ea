// The wide text constant "TYPE" that each source file of the client library defines, a copy of
// its own; nothing reads it. The build puts this header in front of every file of the library.
#pragma once

// Ahead of the library's exported classes, as in every file that includes a standard header
// first: mingw-w64's g++ otherwise exports the type information of std::bad_alloc, which some
// of the library's code throws, from the engine library.
#include <new>

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {
namespace {

[[maybe_unused]] const CStringVariant kSourceFileType(u"TYPE");

}  // namespace
}  // namespace vyrqrk
