// The roots of the node's executors: one per result kind, so that every node executor, wherever
// its method is defined, shares the node's family. They add nothing to the framework's bases.
#pragma once

#include "qrk/proxies/ProxyResultExecutors.h"
#include "qrk/proxies/TolvexExecutors.h"

namespace vyrqrk {

class CNodeBaseExecutor : public CTolvexBaseObjectBaseExecutor {};

class CNodeBaseExecutorBooleanResult : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  using CTolvexBaseObjectBaseExecutorBooleanResult::CTolvexBaseObjectBaseExecutorBooleanResult;
};

class CNodeBaseExecutorIntResult : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  using CTolvexBaseObjectBaseExecutorIntResult::CTolvexBaseObjectBaseExecutorIntResult;
};

class CNodeBaseExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  using CTolvexBaseObjectBaseExecutorStringResult::CTolvexBaseObjectBaseExecutorStringResult;
};

class CNodeBaseExecutorObjectArrayResult : public CTolvexBaseObjectBaseExecutorObjectArrayResult {
 public:
  using CTolvexBaseObjectBaseExecutorObjectArrayResult::
      CTolvexBaseObjectBaseExecutorObjectArrayResult;
};

class CNodeBaseExecutorNodeCollectionResult
    : public CTolvexBaseObjectBaseExecutorNodeCollectionResult {
 public:
  using CTolvexBaseObjectBaseExecutorNodeCollectionResult::
      CTolvexBaseObjectBaseExecutorNodeCollectionResult;
};

class CNodeBaseExecutorResponseHandler : public CTolvexBaseObjectBaseExecutorResponseHandler {};

}  // namespace vyrqrk
