// The native methods of com.korvane.pavo.transcodeservice.TranscodeEngine. They keep one job
// object per process and turn its failures into results: 100 (or a "not initialised" text) while
// no job object exists, -2 (or a fixed text) when the job object throws. Nothing is thrown back
// into the JVM.
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/ZembrixAPI.h"
#include "engine/jni/ErrorCodeForJava.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JvmExit.h"
#include "engine/jni/TranscodeEngineJob.h"
#include "engine/jni/TranscodeEngineLog.h"

namespace {

using zembrix::jni::JobLease;
using zembrix::jni::LogLine;
using zembrix::jni::ToEightBit;
using zembrix::jni::ToJavaString;

constexpr char kNotInitialized[] = "ZEMBRIX_NOT_INITIALIZED";
constexpr char kUnhandledException[] = "ZEMBRIX_UNHANDLED_EXCEPTION_MSG";

constexpr jint kNoJobObject = 100;
constexpr jint kJobObjectFailed = -2;

// A text buffer of the job object's size, preset with a text and zeros.
struct TextBuffer {
  char text[kZembrixBufferSize] = {};

  void Preset(const char* preset) {
    std::memset(text, 0, sizeof text);
    std::snprintf(text, sizeof text, "%s", preset);
  }
  // The job object bounds what it writes; the terminator is enforced here all the same.
  const char* Terminated() {
    text[sizeof text - 1] = '\0';
    return text;
  }
};

// An integer operation of the job object: `noJob` without one, `onException` when it throws.
template <typename Operation>
jint CallJob(jint noJob, jint onException, Operation operation) {
  JobLease job;
  if (!job) return noJob;
  try {
    return operation(*job.get());
  } catch (...) {
    return onException;
  }
}

// GetAPIVersion and GetReleaseVersion: the preset text stands for "no answer".
template <typename Operation>
jstring VersionText(JNIEnv* env, const char* preset, Operation operation) {
  TextBuffer buffer;
  buffer.Preset(preset);
  if (JobLease job; job) {
    try {
      operation(*job.get(), buffer.text);
    } catch (...) {
      buffer.Preset(preset);
    }
  }
  return ToJavaString(env, buffer.Terminated());
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_InitAPI(
    JNIEnv* env, jclass, jstring guildhall) {
  zembrix::jni::FillProductDataLocation();
  jint result = kNoJobObject;
  try {
    const std::string guildhallName = ToEightBit(env, guildhall).value_or("");
    zembrix::jni::InitialiseJobObject([&](ZembrixAPI& job) {
      job.InitAPI(guildhallName, &zembrix::jni::TranscodeEngineLog, true);
    });
    // The job object's own result is not passed on: a failed start-up shows in GetState.
    result = 0;
  } catch (...) {
    result = kJobObjectFailed;
  }
  return result;
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_InitAPI2(
    JNIEnv* env, jclass, jstring guildhall, jstring txMode) {
  jint result = kNoJobObject;
  try {
    const std::string guildhallName = ToEightBit(env, guildhall).value_or("");
    const std::string instanceName = ToEightBit(env, txMode).value_or("");
    zembrix::jni::InitialiseJobObject([&](ZembrixAPI& job) {
      job.InitAPI_2(instanceName, guildhallName, &zembrix::jni::TranscodeEngineLog, true);
    });
    result = 0;
  } catch (...) {
    result = kJobObjectFailed;
  }
  return result;
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_Destroy(JNIEnv* env,
                                                                                     jclass) {
  LogLine(__func__, "Cleanup time");
  JobLease job;
  if (!job) {
    LogLine(__func__, "Return success");
    return 0;
  }
  try {
    LogLine(__func__, "call - _Zembrix->Destroy()");
    job->Destroy();
  } catch (...) {
    return kJobObjectFailed;
  }
  LogLine(__func__, "delete _Zembrix");
  ZembrixAPI* const object = job.get();
  job.Release();
  try {
    // Other Java threads may be inside the job object: it is deleted once they have left, and
    // their later calls find no job object.
    zembrix::jni::DeleteJobObject(object);
  } catch (...) {
    // The process ends next; nothing is left to release.
  }
  // Called from a shutdown hook, the process is ending already and System.exit would never
  // return: the JVM's own shutdown ends it.
  if (zembrix::jni::JvmShuttingDown(env)) return 0;
  zembrix::jni::EndProcess(env);
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_Start(JNIEnv*,
                                                                                   jclass) {
  return CallJob(kNoJobObject, kJobObjectFailed, [](ZembrixAPI& job) { return job.Start(); });
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_Stop(JNIEnv*,
                                                                                  jclass) {
  return CallJob(kNoJobObject, kJobObjectFailed, [](ZembrixAPI& job) { return job.Stop(); });
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_Delete(JNIEnv*,
                                                                                    jclass) {
  return kNoJobObject;
}

JNIEXPORT jstring JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetAPIVersion(
    JNIEnv* env, jclass) {
  return VersionText(env, kNotInitialized,
                     [](ZembrixAPI& job, char* buffer) { job.GetAPIVersion(buffer); });
}

JNIEXPORT jstring JNICALL
Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetReleaseVersion(JNIEnv* env, jclass) {
  return VersionText(env, kUnhandledException,
                     [](ZembrixAPI& job, char* buffer) { job.GetReleaseVersion(buffer); });
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetState(JNIEnv*,
                                                                                      jclass) {
  jint state = kNoJobObject;
  if (JobLease job; job) {
    try {
      state = job->GetState();
    } catch (...) {
      state = kJobObjectFailed;
    }
  } else {
    LogLine(__func__, "GetState - _Zembrix == NULL");
  }
  char message[64];
  std::snprintf(message, sizeof message, "GetState returns %d", static_cast<int>(state));
  LogLine(__func__, message);
  return state;
}

JNIEXPORT jstring JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetStateString(
    JNIEnv* env, jclass, jint state) {
  JobLease job;
  if (!job) return ToJavaString(env, kNotInitialized);
  TextBuffer buffer;
  try {
    job->GetStateString(state, buffer.text);
  } catch (...) {
    return nullptr;
  }
  return ToJavaString(env, buffer.Terminated());
}

JNIEXPORT jint JNICALL
Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetPercentCompleted(JNIEnv*, jclass) {
  return CallJob(0, -1, [](ZembrixAPI& job) { return job.GetPercentCompleted(); });
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_SetParam(
    JNIEnv* env, jclass, jstring key, jstring value) {
  JobLease job;
  if (!job) return kNoJobObject;
  try {
    // An empty value cannot be set through this entry; the parameter keeps what it had.
    if (zembrix::jni::JavaStringLength(env, key) == 0 ||
        zembrix::jni::JavaStringLength(env, value) == 0) {
      return 0;
    }
    const std::optional<std::string> keyText = ToEightBit(env, key);
    if (!keyText) {
      LogLine(__func__, "In TranscodeEngine::SetParam keyBuffer == NULL");
      return 0;
    }
    const std::optional<std::string> valueText = ToEightBit(env, value);
    if (!valueText) {
      LogLine(__func__, "In TranscodeEngine::SetParam valueBuffer == NULL");
      return 0;
    }
    return job->SetParam(keyText->c_str(), valueText->c_str());
  } catch (...) {
    return kJobObjectFailed;
  }
}

JNIEXPORT jstring JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetParam(
    JNIEnv* env, jclass, jstring key) {
  JobLease job;
  if (!job) return ToJavaString(env, kNotInitialized);
  TextBuffer buffer;
  try {
    const std::string keyText = ToEightBit(env, key).value_or("");
    job->GetParam(keyText.c_str(), buffer.text);
  } catch (...) {
    return ToJavaString(env, "");
  }
  return ToJavaString(env, buffer.Terminated());
}

JNIEXPORT jint JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetLastError(
    JNIEnv*, jclass) {
  return CallJob(kNoJobObject, kJobObjectFailed, [](ZembrixAPI& job) {
    return zembrix::jni::ErrorCodeForJava(job.GetLastError());
  });
}

JNIEXPORT jstring JNICALL Java_com_korvane_pavo_transcodeservice_TranscodeEngine_GetErrorString(
    JNIEnv* env, jclass, jint code) {
  JobLease job;
  if (!job) return ToJavaString(env, kNotInitialized);
  TextBuffer buffer;
  buffer.Preset(kNotInitialized);
  try {
    job->GetErrorString(code, buffer.text);
  } catch (...) {
    return ToJavaString(env, kUnhandledException);
  }
  return ToJavaString(env, buffer.Terminated());
}

}  // extern "C"
