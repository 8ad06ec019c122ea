// 8-bit texts of the job object as the JVM's strings. The job object hands back what it was given
// (the JVM's modified UTF-8), but a value cut at a fixed buffer's end may stop inside a character,
// and texts from files or the plug-in need not be UTF-8 at all; the JVM's own decoder has no
// defined behaviour for such input, so the JNI layer decodes them itself.
#pragma once

#include <string>

namespace zembrix::jni {

// Decodes UTF-8 and the JVM's modified UTF-8 (C0 80 for U+0000, surrogates encoded one by one)
// into UTF-16. An incomplete character at the end of the text is dropped (the text was cut there);
// any other byte that does not start a well-formed character becomes U+FFFD.
std::u16string DecodeEightBitText(const char* text);

}  // namespace zembrix::jni
