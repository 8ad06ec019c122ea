// The wide text constant "TYPE" that each source file of the client library defines, a copy of
// its own; nothing reads it. The build puts this header in front of every file of the library.
#pragma once

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {
namespace {

[[maybe_unused]] const CStringVariant kSourceFileType(u"TYPE");

}  // namespace
}  // namespace vyrqrk
