// The members that every proxy class shares before its own methods exist: an invalid default,
// the base's copy and assignment (the remote object is shared), and adoption of a handle read
// from the bridge, open only to the library (ProxyAccess).
#pragma once

#include "qrk/proxies/CTolvexBaseObject.h"

#define VYRQRK_REMOTE_PROXY_MEMBERS(Name, Base)                   \
 public:                                                          \
  Name() = default;                                               \
  Name(const Name& other) = default;                              \
  Name& operator=(const Name& other) = default;                   \
  ~Name() override = default;                                     \
                                                                  \
 protected:                                                       \
  friend struct ::vyrqrk::ProxyAccess;                            \
  explicit Name(const CJObjectPtr& handle) : Base(handle) {}      \
                                                                  \
 public:
