// Formatting into a fixed buffer, as every formatted log line of the engine does: at most
// size - 1 characters and a terminator; a longer text is cut.
#pragma once

#include <cstddef>
#include <string>

std::string FormatFixed(std::size_t size, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Copies text into buffer (capacity bytes): at most capacity - 1 characters, always terminated.
void CopyTerminated(char* buffer, std::size_t capacity, const char* text);
