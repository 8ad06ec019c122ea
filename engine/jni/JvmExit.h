// Ending the Java host's process from a native method.
#pragma once

#include <jni.h>

namespace zembrix::jni {

// True once the JVM has begun to shut down (its shutdown hooks are running).
bool JvmShuttingDown(JNIEnv* env);

// Ends the process with exit code 0 the way the JVM ends it, so shutdown hooks run and Java's
// streams are flushed. Must not be called while the JVM shuts down: System.exit would then block
// for ever.
[[noreturn]] void EndProcess(JNIEnv* env);

}  // namespace zembrix::jni
