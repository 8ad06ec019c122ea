// Java strings to the job object's 8-bit texts and back.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace zembrix::jni {

// The UTF-16 length of a string; a null reference counts as empty.
jsize JavaStringLength(JNIEnv* env, jstring text);

// The string's UTF-8 form (see EncodeEightBitText). No text (nullopt) for an empty string or a
// null reference.
std::optional<std::string> ToEightBit(JNIEnv* env, jstring text);

// A new Java string holding the text (see DecodeEightBitText); null when the JVM cannot create
// it (its exception stays pending for the caller).
jstring ToJavaString(JNIEnv* env, const char* text);

}  // namespace zembrix::jni
