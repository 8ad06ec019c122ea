#include "engine/jni/JvmExit.h"

#include <cstdlib>

namespace zembrix::jni {
namespace {

void ClearException(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

bool JvmShuttingDown(JNIEnv* env) {
  // Runtime.addShutdownHook refuses new hooks (IllegalStateException) once shutdown has begun; a
  // hook that is accepted is taken back at once.
  jclass runtimeClass = env->FindClass("java/lang/Runtime");
  jclass threadClass = env->FindClass("java/lang/Thread");
  jclass refusedClass = env->FindClass("java/lang/IllegalStateException");
  if (runtimeClass == nullptr || threadClass == nullptr || refusedClass == nullptr) {
    ClearException(env);
    return false;
  }
  jmethodID getRuntime = env->GetStaticMethodID(runtimeClass, "getRuntime", "()Ljava/lang/Runtime;");
  jmethodID addHook = env->GetMethodID(runtimeClass, "addShutdownHook", "(Ljava/lang/Thread;)V");
  jmethodID removeHook = env->GetMethodID(runtimeClass, "removeShutdownHook", "(Ljava/lang/Thread;)Z");
  jmethodID newThread = env->GetMethodID(threadClass, "<init>", "()V");
  if (getRuntime == nullptr || addHook == nullptr || removeHook == nullptr || newThread == nullptr) {
    ClearException(env);
    return false;
  }
  // Every call that may throw is checked before the next JNI call.
  jobject runtime = env->CallStaticObjectMethod(runtimeClass, getRuntime);
  if (env->ExceptionCheck() || runtime == nullptr) {
    ClearException(env);
    return false;
  }
  jobject probe = env->NewObject(threadClass, newThread);
  if (env->ExceptionCheck() || probe == nullptr) {
    ClearException(env);
    return false;
  }
  env->CallVoidMethod(runtime, addHook, probe);
  if (jthrowable refused = env->ExceptionOccurred()) {
    env->ExceptionClear();
    return env->IsInstanceOf(refused, refusedClass) == JNI_TRUE;
  }
  env->CallBooleanMethod(runtime, removeHook, probe);
  ClearException(env);
  return false;
}

void EndProcess(JNIEnv* env) {
  if (jclass system = env->FindClass("java/lang/System")) {
    if (jmethodID exitMethod = env->GetStaticMethodID(system, "exit", "(I)V")) {
      env->CallStaticVoidMethod(system, exitMethod, 0);
    }
  }
  // Only reached when the JVM refused to exit.
  ClearException(env);
  std::exit(0);
}

}  // namespace zembrix::jni
