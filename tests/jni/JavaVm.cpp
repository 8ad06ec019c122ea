/*
 * Starts a JVM inside the test process and calls static Java methods through JNI by name and
 * signature. A call turns its UTF-16 arguments into Java strings, looks up the method, invokes it,
 * reports and clears a Java exception, and then frees the local references. The JVM is shared by
 * the process, while a JNIEnv belongs to one thread, so a TranscodeEngineClass must be used on the
 * thread whose environment it was built with.
 */
#include "tests/jni/JavaVm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/jni/ModifiedUtf8.h"

namespace zembrix::jnitest {
namespace {

// FindClass wants the package separated by slashes, not by the dots of Java source.
constexpr char kClassName[] = "com/korvane/pavo/transcodeservice/TranscodeEngine";

JavaVM* CreateVm() {
  std::string classPath = std::string("-Djava.class.path=") + ZEMBRIX_TEST_JAR;
  std::string libraryPath = std::string("-Djava.library.path=") + ZEMBRIX_TEST_LIBRARY_DIR;
  // The options hold bare pointers into classPath and libraryPath, so both strings must stay alive
  // and unchanged until JNI_CreateJavaVM has returned.
  std::vector<JavaVMOption> options(4);
  options[0].optionString = classPath.data();
  options[1].optionString = libraryPath.data();
  // Misuse of the JNI functions by the native methods is fatal under this option.
  options[2].optionString = const_cast<char*>("-Xcheck:jni");
  // The test process keeps its own signal handling.
  options[3].optionString = const_cast<char*>("-Xrs");
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // An option the JVM does not know makes the creation fail instead of being dropped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    throw std::runtime_error("JNI_CreateJavaVM failed");
  }
  return vm;
}

JavaVM* Vm() {
  // Initialisation of a function-local static is serialised, so threads that arrive together wait
  // for one CreateVm call and share its result.
  static JavaVM* vm = CreateVm();
  return vm;
}

}  // namespace

JNIEnv* Env() {
  JavaVM* vm = Vm();
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED) {
    // Threads of the tests stay attached until the process ends, as the JVM's own would.
    vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr);
  }
  return env;
}

// Reads up to the first zero byte, and uses the same decoder as the JNI layer; ModifiedUtf8Test
// checks that decoder against literal UTF-16.
std::u16string U16(const std::string& utf8) { return jni::DecodeEightBitText(utf8.c_str()); }

TranscodeEngineClass::TranscodeEngineClass(JNIEnv* env) : env_(env) {
  jclass local = env_->FindClass(kClassName);
  CheckNoException("FindClass");
  if (local == nullptr) throw std::runtime_error("TranscodeEngine class not found");
  // The local reference is valid only on this thread and until it is freed; the global one keeps
  // the class usable for later calls.
  class_ = static_cast<jclass>(env_->NewGlobalRef(local));
  env_->DeleteLocalRef(local);
}

jmethodID TranscodeEngineClass::Method(const char* name, const char* signature) {
  // A wrong name or signature gives null with a Java exception pending, which has to be cleared
  // before the C++ exception leaves.
  jmethodID method = env_->GetStaticMethodID(class_, name, signature);
  CheckNoException(name);
  if (method == nullptr) throw std::runtime_error(std::string("no method ") + name + signature);
  return method;
}

void TranscodeEngineClass::CheckNoException(const char* method) {
  if (env_->ExceptionCheck()) {
    env_->ExceptionDescribe();
    // Most JNI functions must not be called while an exception is pending. ADD_FAILURE does not
    // stop the test, so the caller carries on with whatever the failed call returned.
    env_->ExceptionClear();
    ADD_FAILURE() << "Java exception from " << method;
  }
}

jstring TranscodeEngineClass::NewString(const std::optional<std::u16string>& text) {
  if (!text) return nullptr;
  // The length is passed explicitly, so U+0000 inside the text survives, and an empty text becomes
  // an empty Java string, not null.
  return env_->NewString(reinterpret_cast<const jchar*>(text->data()),
                         static_cast<jsize>(text->size()));
}

// Consumes the local reference. The result must be a java.lang.String, because the cast is
// unchecked.
std::optional<std::u16string> TranscodeEngineClass::Take(jobject result) {
  if (result == nullptr) return std::nullopt;
  auto text = static_cast<jstring>(result);
  const jsize length = env_->GetStringLength(text);
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  env_->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(out.data()));
  env_->DeleteLocalRef(result);
  return out;
}

// The overloads differ in the signature they look up, which must match the Java declaration
// exactly: "()I" takes nothing and returns an int.
jint TranscodeEngineClass::Int(const char* method) {
  jint result = env_->CallStaticIntMethod(class_, Method(method, "()I"));
  CheckNoException(method);
  return result;
}

jint TranscodeEngineClass::Int(const char* method, jint argument) {
  jint result = env_->CallStaticIntMethod(class_, Method(method, "(I)I"), argument);
  CheckNoException(method);
  return result;
}

jint TranscodeEngineClass::Int(const char* method, const std::optional<std::u16string>& first) {
  jstring a = NewString(first);
  jint result = env_->CallStaticIntMethod(class_, Method(method, "(Ljava/lang/String;)I"), a);
  CheckNoException(method);
  env_->DeleteLocalRef(a);
  return result;
}

jint TranscodeEngineClass::Int(const char* method, const std::optional<std::u16string>& first,
                               const std::optional<std::u16string>& second) {
  jstring a = NewString(first);
  jstring b = NewString(second);
  jint result = env_->CallStaticIntMethod(
      class_, Method(method, "(Ljava/lang/String;Ljava/lang/String;)I"), a, b);
  CheckNoException(method);
  // Test threads do not return into Java code, which would free local references, so they are
  // freed by hand.
  env_->DeleteLocalRef(a);
  env_->DeleteLocalRef(b);
  return result;
}

std::optional<std::u16string> TranscodeEngineClass::Text(const char* method) {
  jobject result = env_->CallStaticObjectMethod(class_, Method(method, "()Ljava/lang/String;"));
  // Must come before Take, whose string functions may not run with an exception pending.
  CheckNoException(method);
  return Take(result);
}

std::optional<std::u16string> TranscodeEngineClass::Text(const char* method, jint argument) {
  jobject result =
      env_->CallStaticObjectMethod(class_, Method(method, "(I)Ljava/lang/String;"), argument);
  CheckNoException(method);
  return Take(result);
}

std::optional<std::u16string> TranscodeEngineClass::Text(
    const char* method, const std::optional<std::u16string>& key) {
  jstring a = NewString(key);
  jobject result = env_->CallStaticObjectMethod(
      class_, Method(method, "(Ljava/lang/String;)Ljava/lang/String;"), a);
  CheckNoException(method);
  env_->DeleteLocalRef(a);
  return Take(result);
}

}  // namespace zembrix::jnitest

// Under AddressSanitizer: the JVM takes SIGSEGV for its own checks and keeps allocations of its
// class loading until the process ends; what the project's code leaks is still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  // One suppression per line, matched against the frames of a leak's allocation stack.
  return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
