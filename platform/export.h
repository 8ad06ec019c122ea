// What a shared library of the project shows to the programs that load it. Each library's header
// defines its own macro from these two: ZEMBRIX_DLL_EXPORT while the library itself is compiled
// (CMake defines <target>_EXPORTS then), ZEMBRIX_DLL_IMPORT for its users. On Windows that is
// dllexport/dllimport; elsewhere default visibility in a build that hides everything else.
#pragma once

#if defined(_WIN32)
#define ZEMBRIX_DLL_EXPORT __declspec(dllexport)
#define ZEMBRIX_DLL_IMPORT __declspec(dllimport)
#else
#define ZEMBRIX_DLL_EXPORT __attribute__((visibility("default")))
#define ZEMBRIX_DLL_IMPORT __attribute__((visibility("default")))
#endif

// The platform library's own helpers (the Win32 calls are the system's on Windows). On POSIX the
// library shows everything it defines, as kernel32 would; on Windows it is linked into each
// module that uses it and shows nothing.
#if !defined(_WIN32)
#define ZEMBRIX_PLATFORM_API __attribute__((visibility("default")))
#else
#define ZEMBRIX_PLATFORM_API
#endif
