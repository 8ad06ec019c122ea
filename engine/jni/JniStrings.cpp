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
  static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
  std::u16string buffer(static_cast<std::size_t>(units), u'\0');
  env->GetStringRegion(text, 0, units, reinterpret_cast<jchar*>(buffer.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return std::nullopt;
  }
  return EncodeEightBitText(buffer.data(), buffer.size());
}

jstring ToJavaString(JNIEnv* env, const char* text) {
  const std::u16string units = DecodeEightBitText(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

}  // namespace zembrix::jni
