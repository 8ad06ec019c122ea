// The check-in folder text as the server's folder command takes it.
#pragma once

#include <string>

namespace vyrqrk {
class CStringVariantArray;
}

// Appends every piece of text up to a "/" and the rest after the last one, empty pieces
// included ("/a/" gives "", "a", "").
void SplitPath(const std::string& text, vyrqrk::CStringVariantArray& list);
