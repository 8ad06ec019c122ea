// The DOS marks the file tests set, and a guard for a temporary folder whose file system keeps
// none of them.
#pragma once

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"

namespace zembrix::platform::testing {

inline constexpr DWORD kMarks =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Where the temporary folder's file system keeps no extended attributes the marks cannot be
// kept: then the set must say so, and the test of what is kept does not apply.
#define SKIP_WITHOUT_EXTENDED_ATTRIBUTES(path)                                       \
  do {                                                                               \
    if (!SetFileAttributesA((path), FILE_ATTRIBUTE_HIDDEN)) {                        \
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));            \
      EXPECT_EQ(GetFileAttributesA(path), FILE_ATTRIBUTE_NORMAL);                    \
      GTEST_SKIP() << "the temporary folder keeps no extended attributes";           \
    }                                                                                \
  } while (false)

// Windows marks each new file for archiving (wine every file); the POSIX layer keeps no mark on a
// file made outside it. The shared tests compare the other attributes.
inline DWORD WithoutArchive(DWORD attributes) {
#if defined(_WIN32)
  if (attributes == INVALID_FILE_ATTRIBUTES) return attributes;
  attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE);
  return attributes == 0 ? static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL) : attributes;
#else
  return attributes;
#endif
}

}  // namespace zembrix::platform::testing
