// The JNI layer's one job object per process.
#pragma once

#include <functional>

#include "engine/ZembrixAPI.h"

namespace zembrix::jni {

// The job object, null until the first InitAPI or InitAPI2.
ZembrixAPI* CurrentJobObject();

// Runs `initialise` on the job object, which is created with controller argument 0 when none
// exists yet. Java threads may call InitAPI at the same moment: exactly one object is ever
// created, and its start-up, which is not made for concurrent calls, runs for one caller at a
// time. Exceptions of the creation and of `initialise` pass to the caller.
void InitialiseJobObject(const std::function<void(ZembrixAPI&)>& initialise);

// Clears the process's job object when it is still `job` and deletes it, after any start-up
// running on it; false when another caller did so first.
bool DeleteJobObject(ZembrixAPI* job);

}  // namespace zembrix::jni
