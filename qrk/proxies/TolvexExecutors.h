// The executor interfaces that the exception framework runs, and the bases of the executors: one
// object per proxy call, on the caller's stack, holding the call's arguments and its preset
// result. Each interface has one operation; which runner runs which interface is fixed by the
// runner's signature.
#pragma once

#include <cstdint>
#include <utility>

#include "qrk/values/CStringVariant.h"


namespace vyrqrk {

class CResponseHandler;
class CTolvexBaseObject;
class CVyrConnection;

class ITolvexBaseObjectExecutor {
 public:
  virtual void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) = 0;

 protected:
  ~ITolvexBaseObjectExecutor() = default;
};

// Creates the Java object of a proxy under construction and binds it with SetObjRef.
class ITolvexBaseObjectInitExecutor {
 public:
  virtual void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) = 0;

 protected:
  ~ITolvexBaseObjectInitExecutor() = default;
};

class ITolvexBaseObjectExecutorResponseHandler {
 public:
  virtual void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy,
                       CResponseHandler* handler) = 0;

 protected:
  ~ITolvexBaseObjectExecutorResponseHandler() = default;
};

class ITolvexBaseObjectExecutorNoConnection {
 public:
  virtual void Execute(CTolvexBaseObject* proxy) = 0;

 protected:
  ~ITolvexBaseObjectExecutorNoConnection() = default;
};

class IConnectionExecutor {
 public:
  virtual void Execute(CVyrConnection* connection) = 0;
  virtual ~IConnectionExecutor() = default;
};

class CTolvexBaseObjectBaseExecutorBase {
 public:
  virtual ~CTolvexBaseObjectBaseExecutorBase() = default;
};

class CTolvexBaseObjectBaseExecutor : public CTolvexBaseObjectBaseExecutorBase,
                                                    public ITolvexBaseObjectExecutor {};

class CTolvexBaseObjectBaseInitExecutor : public CTolvexBaseObjectBaseExecutorBase,
                                                        public ITolvexBaseObjectInitExecutor {
 protected:
  // The constructor runner hands a null connection when none is free: code 315 (messages 27
  // and 84) located in "<executor>::Execute()", before anything is sent.
  static void RequireConnection(const CVyrConnection* connection, const char16_t* executor);
};

class CTolvexBaseObjectBaseExecutorResponseHandler
    : public CTolvexBaseObjectBaseExecutorBase,
      public ITolvexBaseObjectExecutorResponseHandler {};

class CTolvexBaseObjectBaseExecutorConnection
    : public CTolvexBaseObjectBaseExecutorBase,
      public IConnectionExecutor {};

// The result variants: the proxy method presets the result with its default before the call.
template <class T>
class CTolvexBaseObjectBaseExecutorResult : public CTolvexBaseObjectBaseExecutor {
 public:
  explicit CTolvexBaseObjectBaseExecutorResult(T preset) : m_result(std::move(preset)) {}
  const T& GetResult() const { return m_result; }

 protected:
  T m_result;
};

class CTolvexBaseObjectBaseExecutorBooleanResult
    : public CTolvexBaseObjectBaseExecutorResult<bool> {
 public:
  explicit CTolvexBaseObjectBaseExecutorBooleanResult(bool preset = false)
      : CTolvexBaseObjectBaseExecutorResult<bool>(preset) {}
};

class CTolvexBaseObjectBaseExecutorIntResult
    : public CTolvexBaseObjectBaseExecutorResult<std::int32_t> {
 public:
  explicit CTolvexBaseObjectBaseExecutorIntResult(std::int32_t preset = 0)
      : CTolvexBaseObjectBaseExecutorResult<std::int32_t>(preset) {}
};

// The Java side's long of this result is the 32-bit long of the target platform.
class CTolvexBaseObjectBaseExecutorLongResult
    : public CTolvexBaseObjectBaseExecutorResult<std::int32_t> {
 public:
  explicit CTolvexBaseObjectBaseExecutorLongResult(std::int32_t preset = 0)
      : CTolvexBaseObjectBaseExecutorResult<std::int32_t>(preset) {}
};

class CTolvexBaseObjectBaseExecutorStringResult
    : public CTolvexBaseObjectBaseExecutorResult<CStringVariant> {
 public:
  explicit CTolvexBaseObjectBaseExecutorStringResult(CStringVariant preset = CStringVariant(""))
      : CTolvexBaseObjectBaseExecutorResult<CStringVariant>(std::move(preset)) {}
};

}  // namespace vyrqrk
