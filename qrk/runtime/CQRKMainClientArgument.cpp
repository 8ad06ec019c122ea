#include "qrk/runtime/CQRKMainClientArgument.h"

#include <string>

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/ContextText.h"

namespace vyrqrk {

Vyr::CVyrBSTR QuotedCommandLineWord(const std::u16string& text) {
  std::u16string word = u"\"";
  std::size_t backslashes = 0;
  for (const char16_t c : text) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each stands doubled, and the quote escaped.
    word.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    word.push_back(c);
  }
  // Before the closing quote as well.
  word.append(backslashes * 2, u'\\');
  word.push_back(u'"');
  return Vyr::CVyrBSTR(word.c_str());
}

Vyr::CVyrBSTR ClientMonikerArgument(const CNode& node) {
  if (!const_cast<CNode&>(node).IsValid()) return Vyr::CVyrBSTR(u"");
  CObjectMoniker moniker(node);
  if (!moniker.IsValid()) return Vyr::CVyrBSTR(u"");
  const std::u16string text = U16Of(moniker.ToString());
  return QuotedCommandLineWord(u"-moniker=" + text);
}

}  // namespace vyrqrk
