// The roots of the project node's executors, one per result kind, shared by the files that define
// its methods. They add nothing to the framework's bases but the collection's preset.
#pragma once

#include "qrk/proxies/ProxyResultExecutors.h"
#include "qrk/proxies/TolvexExecutors.h"

namespace vyrqrk {

class CProjectNodeExecutor : public CTolvexBaseObjectBaseExecutor {};
class CProjectNodeCreateExecutor : public CTolvexBaseObjectBaseInitExecutor {};
class CProjectNodeExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CProjectNodeExecutorBooleanResult : public CTolvexBaseObjectBaseExecutorBooleanResult {};
class CProjectNodeExecutorNodeResult : public CTolvexBaseObjectBaseExecutorNodeResult {};

class CProjectNodeExecutorNodeCollectionResult
    : public CTolvexBaseObjectBaseExecutorNodeCollectionResult {
 public:
  // A preset without remote object: the default collection would create one on the bridge.
  CProjectNodeExecutorNodeCollectionResult()
      : CTolvexBaseObjectBaseExecutorNodeCollectionResult(
            ProxyAccess::Adopt<CNodeCollection>(CJObjectPtr())) {}
};

}  // namespace vyrqrk
