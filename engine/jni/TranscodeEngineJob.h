// The JNI layer's one job object per process.
#pragma once

#include "engine/ZembrixAPI.h"

namespace zembrix::jni {

// The job object, null until the first InitAPI or InitAPI2.
ZembrixAPI* CurrentJobObject();

// The job object, created with controller argument 0 when none exists yet. Java threads may call
// InitAPI at the same moment: exactly one object is ever created. Throws when creation fails.
ZembrixAPI* JobObjectForInit();

// Clears the process's job object when it is still `job` and deletes it; false when another
// caller did so first.
bool DeleteJobObject(ZembrixAPI* job);

}  // namespace zembrix::jni
