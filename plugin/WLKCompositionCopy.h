// The default job's "transcode": a byte copy of the composition file to an output file beside it.
#pragma once

#include <string>

namespace wlk {

// The output file for a composition (Windows form): the local output moniker when it is a bare
// file name, else the composition's stem + "_transcoded" + its extension; always in the
// composition's folder, so a moniker cannot place the output elsewhere.
std::string OutputPathFor(const std::string& composition, const std::string& outputMoniker);

// Copies from to to (both Windows form), replacing to. On failure removes a partial output and
// gives a message naming the file concerned. Refuses to copy a file onto itself.
bool CopyCompositionFile(const std::string& from, const std::string& to, std::string* error);

}  // namespace wlk
