// Which exported class an error code becomes. Internal failures of the library are looked up in
// the client-library table (a code without a row of its own becomes CGeneralFailureException,
// keeping the code); failures reported from the Java side in the Java table (a code without a row
// becomes CJavaException itself).
#pragma once

#include <cstdint>

#include "qrk/runtime/CVyrException.h"

namespace vyrqrk {

// Throws the class of fields' code with fields' texts, code and throwing instance.
[[noreturn]] void ThrowQRKExceptionOfCode(const CVyrException& fields);
// The same with the Java class name as class path; the server error code reaches the classes of
// the server-command family (507, 508, 510, 511) only.
[[noreturn]] void ThrowJavaExceptionOfCode(const CVyrException& fields,
                                           const CStringVariant& classPath,
                                           std::int32_t serverErrorCode);

}  // namespace vyrqrk
