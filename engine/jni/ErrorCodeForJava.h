// The job's error code as the Java host reads it.
#pragma once

namespace zembrix::jni {

// The media engine's initialisation failure (11) reaches the Java host as -1; every other code
// passes unchanged.
constexpr int ErrorCodeForJava(int code) {
  constexpr int kEngineInitializationFailure = 11;
  return code == kEngineInitializationFailure ? -1 : code;
}

}  // namespace zembrix::jni
