// The JNI layer's one job object per process.
#pragma once

#include <functional>

#include "engine/ZembrixAPI.h"

namespace zembrix::jni {

// The job object, null until the first InitAPI or InitAPI2. Only for a test of its presence:
// a call into it goes through a JobLease.
ZembrixAPI* CurrentJobObject();

// One entry point's use of the job object: while any lease is held, the object is not deleted.
// Empty when no job object exists (or it is being deleted).
class JobLease {
 public:
  JobLease();
  ~JobLease();
  JobLease(const JobLease&) = delete;
  JobLease& operator=(const JobLease&) = delete;

  ZembrixAPI* get() const { return job_; }
  ZembrixAPI* operator->() const { return job_; }
  explicit operator bool() const { return job_ != nullptr; }
  // Gives the use up before the lease ends.
  void Release();

 private:
  ZembrixAPI* job_;
};

// Runs `initialise` on the job object, which is created with controller argument 0 when none
// exists yet. Java threads may call InitAPI at the same moment: exactly one object is ever
// created, and its start-up, which is not made for concurrent calls, runs for one caller at a
// time. Exceptions of the creation and of `initialise` pass to the caller.
void InitialiseJobObject(const std::function<void(ZembrixAPI&)>& initialise);

// Clears the process's job object when it is still `job`, so that later calls find none, and
// deletes it once the calls still inside it have left (waiting a bounded time; an object still
// in use then is left to the process's end). The caller holds no lease. False when another
// caller cleared it first.
bool DeleteJobObject(ZembrixAPI* job);

}  // namespace zembrix::jni
