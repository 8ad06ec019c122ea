// The job's error code as the Java host reads it.
#pragma once

#include "engine/ErrorCodes.h"

namespace zembrix::jni {

// The media engine's initialisation failure reaches the Java host as -1; every other code
// passes unchanged.
constexpr int ErrorCodeForJava(int code) {
  return code == kErrorEngineInitialization ? -1 : code;
}

}  // namespace zembrix::jni
