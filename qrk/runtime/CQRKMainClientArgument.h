// The desktop client's argument that names the node to open.
#pragma once

#include <string>

#include "foundation/CVyrBSTR.h"

namespace vyrqrk {

class CNode;

// "-moniker=" and the node's moniker text as one command-line word by the Windows rules of the
// C run-time: in double quotes, a quote inside as \", backslashes before a quote doubled. The
// empty text for a node that is not valid or whose moniker text cannot be had.
Vyr::CVyrBSTR ClientMonikerArgument(const CNode& node);
// The quoting alone.
Vyr::CVyrBSTR QuotedCommandLineWord(const std::u16string& text);

}  // namespace vyrqrk
