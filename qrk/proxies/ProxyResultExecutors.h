// The executor bases whose preset result is a proxy.
#pragma once

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/TolvexExecutors.h"
#include "qrk/values/CObjectArray.h"

namespace vyrqrk {

class CTolvexBaseObjectBaseExecutorNodeResult : public CTolvexBaseObjectBaseExecutorResult<CNode> {
 public:
  explicit CTolvexBaseObjectBaseExecutorNodeResult(CNode preset = CNode())
      : CTolvexBaseObjectBaseExecutorResult<CNode>(std::move(preset)) {}
};

class CTolvexBaseObjectBaseExecutorNodeCollectionResult
    : public CTolvexBaseObjectBaseExecutorResult<CNodeCollection> {
 public:
  explicit CTolvexBaseObjectBaseExecutorNodeCollectionResult(
      CNodeCollection preset = CNodeCollection())
      : CTolvexBaseObjectBaseExecutorResult<CNodeCollection>(std::move(preset)) {}
};

class CTolvexBaseObjectBaseExecutorObjectArrayResult
    : public CTolvexBaseObjectBaseExecutorResult<CObjectArray> {
 public:
  explicit CTolvexBaseObjectBaseExecutorObjectArrayResult(CObjectArray preset = CObjectArray())
      : CTolvexBaseObjectBaseExecutorResult<CObjectArray>(std::move(preset)) {}
};

}  // namespace vyrqrk
