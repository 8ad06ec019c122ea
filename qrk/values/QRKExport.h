// Marks the classes of namespace vyrqrk that the engine library exports to its hosts. Everything
// else is built hidden.
#pragma once

#if defined(_WIN32)
#if defined(VYRQRK_IMPORT)
#define VYRQRK_EXPORT __declspec(dllimport)
#else
#define VYRQRK_EXPORT __declspec(dllexport)
#endif
#else
#define VYRQRK_EXPORT __attribute__((visibility("default")))
#endif
