// The base of every proxy of a server object: a lockable holder of one handle on a remote Java
// object. A proxy method packs its arguments into an executor and hands it, with its context
// text, to one of the runners below, which take the calling thread's bridge connection, run the
// executor and turn every failure into the library's error model (logged, recorded as the
// thread's last error, thrown only when exceptions are enabled; a broken connection is dropped and
// the call tried once more on a fresh one).
#pragma once

#include <cstdint>

#include "qrk/bridge/jobject.h"
#include "qrk/proxies/TolvexExecutors.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CCommandObject;
class CObjectArray;
class CVariant;
class CVariantArray;
class CVyrConnection;
class CVyrException;
struct ProxyAccess;

class VYRQRK_EXPORT CTolvexBaseObject : public CLockable {
 public:
  // No remote object.
  CTolvexBaseObject();
  // Shares the other proxy's remote object (one reference more).
  CTolvexBaseObject(const CTolvexBaseObject& other);
  // Shares the other's remote object when it is valid, else becomes invalid.
  CTolvexBaseObject& operator=(const CTolvexBaseObject& other);
  ~CTolvexBaseObject() override;

  virtual CStringVariant ToString();
  // True while the handle holds a remote object with an object id.
  virtual bool IsValid();

  bool IsInstanceOf(const CStringVariant& javaClassName);
  CStringVariant GetJavaClassPath();
  // Drops the node's children from the bridge's structure cache.
  void Flush();
  // Drops the remote object.
  void Invalidate();
  void Swap(CTolvexBaseObject& other);
  // By the identity of the remote-object records.
  bool operator<(const CTolvexBaseObject& other) const;
  bool operator>(const CTolvexBaseObject& other) const;

  // A new Java object of the class built with its constructor without arguments; without a main
  // object an invalid proxy and no bridge traffic.
  static CTolvexBaseObject CreateObject(const CStringVariant& className);
  // With a constructor signature, or a static creator method of the class; at most the first
  // nine elements of the array are passed.
  static CTolvexBaseObject CreateObject(const CStringVariant& className,
                                        const CStringVariant& signature,
                                        const CVariantArray& arguments);
  static CTolvexBaseObject CreateObject(const CStringVariant& className,
                                        const CStringVariant& methodName,
                                        const CStringVariant& signature,
                                        const CVariantArray& arguments);
  // A new Java array of the component class (by the array's element type when empty) holding
  // the array's objects.
  static CTolvexBaseObject CreateArray(CObjectArray& objects, const CStringVariant& componentClass);

  // A JavaBean property of the remote object, read as a variant (type 0 when there is none).
  CVariant GetBeanProperty(const CStringVariant& name);
  void SetBeanProperty(const CStringVariant& name, const CVariant& value);

  // Runs the server command on this object's remote object (a node, as a rule) with the given
  // response handler, or one made for the call when null; the command's result as a variant
  // (type 1 on failure, type 0 for no object). A command that deletes its node leaves this
  // proxy invalid.
  CVariant RunCommand(CResponseHandler* handler, const CCommandObject& command);

 protected:
  friend struct ProxyAccess;
  explicit CTolvexBaseObject(jobject* record);
  explicit CTolvexBaseObject(const CJObjectPtr& handle);

  jobject* GetObjRef();
  const CJObjectPtr& GetHandle() const { return m_handle; }
  // Replaces the handle; whether the new one is valid (false on any failure).
  bool SetObjRef(jobject* record);
  bool SetObjRef(const CJObjectPtr& handle);
  std::int64_t GetProjectRefID();
  // True when valid; else reports code 314 and returns false.
  bool CheckInternalMembers(const CStringVariant& context);
  // Clears the thread's last error and returns its connection; none raises code 315.
  CVyrConnection* InitAndGetConnection(const CStringVariant& context);
  void ThrowGeneralException(const CStringVariant& context);
  // Logs the exception; whether the caller is to throw it.
  bool ThrowException(const CVyrException& exception);

  // The runners, one per executor interface.
  void ExceptionFrameworkConnection(const CStringVariant& context,
                                    ITolvexBaseObjectExecutor* executor);
  // A given connection is used as it is and never given back; null takes the thread's.
  void ExceptionFrameworkOwnConnection(const CStringVariant& context, CVyrConnection* connection,
                                       ITolvexBaseObjectExecutor* executor);
  // For constructors: every failure leaves the proxy invalid.
  void ExceptionFrameworkConnectionObjectCreate(const CStringVariant& context,
                                                ITolvexBaseObjectInitExecutor* executor);
  // Calls that take a response handler: a given one is locked for the whole call, else one is
  // made for it; a default index of 0 or more answers the server's questions with that index
  // when the handler has no user listener of its own.
  void ExceptionFrameworkConnectionResponseHandler(
      const CStringVariant& context, ITolvexBaseObjectExecutorResponseHandler* executor,
      CResponseHandler* handler, std::int32_t defaultListenerIndex);
  void ExceptionFrameworkNoConnection(const CStringVariant& context,
                                      ITolvexBaseObjectExecutorNoConnection* executor);
  // RunCommand with a default listener index (-1 for none) for the server's questions; the
  // caller holds this proxy's lock.
  CVariant RunCommandInternal(CResponseHandler* handler, const CCommandObject& command,
                              std::int32_t defaultListenerIndex);

  // One run, no retry.
  void ExceptionFrameworkInternalQRK(const CStringVariant& context,
                                     ITolvexBaseObjectExecutorNoConnection* executor);

 private:
  CJObjectPtr m_handle;
};

// Runs a connection executor of a static creator or a value type without a proxy, with the same
// error model as the runners of CTolvexBaseObject.
void DispatchConnectionExecutor(const CStringVariant& context,
                                IConnectionExecutor* executor);

// Inside the library: builds proxies over handles read from the bridge.
struct ProxyAccess {
  template <class Proxy>
  static Proxy Adopt(const CJObjectPtr& handle) {
    return Proxy(handle);
  }
  // A proxy built with one of its constructors that only the library may call.
  template <class Proxy, class... Arguments>
  static Proxy Make(const Arguments&... arguments) {
    return Proxy(arguments...);
  }
  static bool Bind(CTolvexBaseObject& proxy, const CJObjectPtr& handle) {
    return proxy.SetObjRef(handle);
  }
  static const CJObjectPtr& Handle(const CTolvexBaseObject& proxy) { return proxy.GetHandle(); }
};

}  // namespace vyrqrk
