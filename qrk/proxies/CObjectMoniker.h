// The proxy of a lasting name of a server object (Java class "net.vyr.Tolvex.ref.ObjectMoniker"):
// made from a node or from its text form, turned back into text and resolved into a node. The
// text is the bridge's and passes through the client unchanged, whatever quotes or separators it
// holds. Building one needs the main object; without it the moniker stays invalid and nothing is
// sent.
#pragma once

#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CNode;
class CUserAuthentication;

class VYRQRK_EXPORT CObjectMoniker : public CTolvexBaseObject {
 public:
  // No remote object.
  CObjectMoniker() = default;
  CObjectMoniker(const CObjectMoniker& other) = default;
  CObjectMoniker& operator=(const CObjectMoniker& other) = default;
  ~CObjectMoniker() override = default;

  explicit CObjectMoniker(const CNode& node);
  // The flags go to the Java constructor in this order.
  CObjectMoniker(const CNode& node, bool first, bool second, bool third);
  explicit CObjectMoniker(const CStringVariant& text);

  CNode Resolve(const CNode& node, const CUserAuthentication& user, const CStringVariant& text,
                bool flag);
  // With the guest credentials.
  CNode Resolve(const CNode& node, const CStringVariant& text, bool flag);
  // From no node, with the empty text and false.
  CNode Resolve();

  // The text form; the empty text when the call fails with exceptions disabled.
  CStringVariant ToString() override;
  CStringVariant toString() { return ToString(); }

 protected:
  friend struct ::vyrqrk::ProxyAccess;
  explicit CObjectMoniker(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}
  explicit CObjectMoniker(jobject* record) : CTolvexBaseObject(record) {}
};

}  // namespace vyrqrk
