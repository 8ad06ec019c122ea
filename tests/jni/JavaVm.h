// A real JVM inside the test process, with the TranscodeEngine class of the project's jar. The
// class loads libZembrix.so through System.loadLibrary, as the transcode service does, so every
// call below reaches the native entry points through the JVM's own binding.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace zembrix::jnitest {

// The process's JVM, created on first use (a process can hold only one), and the calling
// thread's environment (the thread is attached when needed).
JNIEnv* Env();

// Calls a static method of com.korvane.pavo.transcodeservice.TranscodeEngine. Strings go in and
// come out as UTF-16; nullopt stands for a null reference. A Java exception fails the test.
class TranscodeEngineClass {
 public:
  explicit TranscodeEngineClass(JNIEnv* env);

  jint Int(const char* method);
  jint Int(const char* method, jint argument);
  jint Int(const char* method, const std::optional<std::u16string>& first);
  jint Int(const char* method, const std::optional<std::u16string>& first,
           const std::optional<std::u16string>& second);
  std::optional<std::u16string> Text(const char* method);
  std::optional<std::u16string> Text(const char* method, jint argument);
  std::optional<std::u16string> Text(const char* method, const std::optional<std::u16string>& key);

 private:
  jmethodID Method(const char* name, const char* signature);
  jstring NewString(const std::optional<std::u16string>& text);
  std::optional<std::u16string> Take(jobject result);
  void CheckNoException(const char* method);

  JNIEnv* env_;
  jclass class_;
};

// UTF-8 (the tests' source encoding) to UTF-16, for readable expectations.
std::u16string U16(const std::string& utf8);

}  // namespace zembrix::jnitest
