// Texts of the asset server's settings and folders as the engine reads and sends them.
#pragma once

#include <string>

namespace vyrqrk {
class CStringVariantArray;
}

// Appends every piece of text up to a "/" and the rest after the last one, empty pieces
// included ("/a/" gives "", "a", "").
void SplitPath(const std::string& text, vyrqrk::CStringVariantArray& list);

// The replacement character of produced file names from the server's setting: the middle of a
// quoted character (three characters) that may stand in a file name (7-bit, none of \ / : * ? "
// < > |), "" for two characters, else "none".
std::string ReplacementCharacterOf(const std::string& value);
