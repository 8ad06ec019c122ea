// The error codes of the job object as GetLastError hands them to the Java host.
#include "engine/jni/ErrorCodeForJava.h"

#include <gtest/gtest.h>

namespace zembrix::jni {
namespace {

TEST(ErrorCodeForJava, OnlyTheEngineInitializationFailureChanges) {
  struct Row {
    int code;
    int forJava;
  };
  const Row rows[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {9, 9}, {10, 10}, {11, -1},
                      {12, 12}, {15, 15}, {18, 18}, {-1, -1}};
  for (const Row& row : rows) EXPECT_EQ(ErrorCodeForJava(row.code), row.forJava) << row.code;
}

}  // namespace
}  // namespace zembrix::jni
