#include "engine/jni/JniStrings.h"

#include <cstring>

#include "engine/jni/ModifiedUtf8.h"

namespace zembrix::jni {

jsize JavaStringLength(JNIEnv* env, jstring text) {
  return text == nullptr ? 0 : env->GetStringLength(text);
}

std::optional<std::string> ToEightBit(JNIEnv* env, jstring text) {
  const jsize units = JavaStringLength(env, text);
  if (units <= 0) return std::nullopt;
  // A UTF-16 unit takes at most three bytes in modified UTF-8, so four per unit and a terminator
  // always suffice.
  std::string buffer(static_cast<std::size_t>(units) * 4 + 4, '\0');
  env->GetStringUTFRegion(text, 0, units, buffer.data());
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return std::nullopt;
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

jstring ToJavaString(JNIEnv* env, const char* text) {
  const std::u16string units = DecodeEightBitText(text);
  static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

}  // namespace zembrix::jni
