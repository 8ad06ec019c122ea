// 8-bit texts of the job object as the JVM's strings and back. The job object hands back what it
// was given (see EncodeEightBitText), but a value cut at a fixed buffer's end may stop inside a
// character, and texts from files or the plug-in need not be UTF-8 at all; the JVM's own decoder
// has no defined behaviour for such input, so the JNI layer decodes them itself.
#pragma once

#include <string>

namespace zembrix::jni {

// Decodes UTF-8 and the JVM's modified UTF-8 (C0 80 for U+0000, surrogates encoded one by one)
// into UTF-16. An incomplete character at the end of the text is dropped (the text was cut there);
// any other byte that does not start a well-formed character becomes U+FFFD.
std::u16string DecodeEightBitText(const char* text);

// A Java string's UTF-16 units as the job object's 8-bit text: UTF-8, so that a file system
// that takes UTF-8 names meets the name itself (the JVM's modified UTF-8 writes a character
// outside the basic plane as two three-byte halves, a different name). U+0000 and a surrogate
// without its partner, which UTF-8 cannot carry in a terminated text, keep the JVM's forms
// (C0 80, and the three-byte form of the unit).
std::string EncodeEightBitText(const char16_t* units, std::size_t count);

}  // namespace zembrix::jni
