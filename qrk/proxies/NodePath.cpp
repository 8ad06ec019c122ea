#include "qrk/proxies/NodePath.h"

namespace vyrqrk {

namespace {

constexpr char16_t kSeparators[] = u"\\/";
constexpr char16_t kWorkspace[] = u"Workspace";
constexpr std::size_t kWorkspaceLength = sizeof(kWorkspace) / sizeof(kWorkspace[0]) - 1;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

std::u16string TrimServerPath(std::u16string path) {
  // Only a whole "Workspace" component goes: a project whose name merely starts with the word
  // keeps its name, and the bare word has no separator to drop.
  if (path.size() > kWorkspaceLength && path.compare(0, kWorkspaceLength, kWorkspace) == 0 &&
      IsSeparator(path[kWorkspaceLength])) {
    path.erase(0, kWorkspaceLength + 1);
  }
  std::size_t separator = path.find_first_of(kSeparators);
  if (separator == 0) {
    path.erase(0, 1);
    separator = path.find_first_of(kSeparators);
  }
  if (separator != std::u16string::npos) path.erase(0, separator + 1);
  return path;
}

}  // namespace vyrqrk
