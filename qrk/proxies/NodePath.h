// The path of a node as the client gives it: the server's path after its first component, and
// after a leading "Workspace" component.
#pragma once

#include <string>

namespace vyrqrk {

std::u16string TrimServerPath(std::u16string path);

}  // namespace vyrqrk
