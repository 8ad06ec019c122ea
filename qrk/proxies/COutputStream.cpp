#include "qrk/proxies/COutputStream.h"

#include <functional>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInvalidPointerCode = 314;
constexpr std::int32_t kInvalidParameterCode = 308;
constexpr int kMsgInvalidPointer = 43;
constexpr int kDescInvalidPointer = 101;
constexpr int kMsgNullStream = 48;
constexpr int kDescNullStream = 108;

const CStringVariant& WriteLabel() {
  static const CStringVariant label("vyrqrk::CInvalidPointerException:\nCOutputStream::Write()\n");
  return label;
}
const CStringVariant& CloseLabel() {
  static const CStringVariant label("vyrqrk::CInvalidPointerException:\nCOutputStream::Close()\n");
  return label;
}
const CStringVariant& WriteContext() {
  static const CStringVariant context("COutputStream::Write()\n");
  return context;
}
const CStringVariant& CloseContext() {
  static const CStringVariant context("COutputStream::Close()\n");
  return context;
}

const CVyrJniVoidMethod& WriteMethod() {
  static const CVyrJniVoidMethod method("write", "TII");
  return method;
}
const CVyrJniVoidMethod& CloseMethod() {
  static const CVyrJniVoidMethod method("close", "");
  return method;
}

CVyrExceptionHandler* Handler() { return CVyrExceptionHandler::GetInstance(); }

bool IsConnectionFailure(std::int32_t code) {
  return code >= ExceptionFramework::kFirstConnectionCode &&
         code <= ExceptionFramework::kLastConnectionCode;
}

// Both streams' locks in one order, whichever is assigned to which.
class StreamPairLock {
 public:
  StreamPairLock(CLockable* a, CLockable* b)
      : m_first(std::less<CLockable*>()(a, b) ? a : b), m_second(m_first == a ? b : a) {}

 private:
  CLockable* m_first;
  CLockable* m_second;
  CAutoLock m_firstLock{m_first};
  CAutoLock m_secondLock{m_second};
};

}  // namespace

COutputStream::COutputStream() = default;

COutputStream::COutputStream(jobject* record) : CTolvexBaseObject(record) {}

COutputStream::COutputStream(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

COutputStream::COutputStream(const COutputStream& other)
    : CTolvexBaseObject(other), m_connection(other.m_connection), m_managed(other.m_managed) {}

void COutputStream::SetConnection(CVyrConnection* connection) {
  m_connection = connection;
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  m_managed = manager != nullptr && manager->IsThreadConnection(connection);
}

COutputStream& COutputStream::operator=(const COutputStream& other) {
  if (this == &other) return *this;
  StreamPairLock lock(this, const_cast<COutputStream*>(&other));
  // The stream being replaced would otherwise keep its connection use for ever and its Java
  // stream open: its last handle closes it, as its destructor would.
  if (GetHandle().IsValid() && StillBound() &&
      GetHandle().GetJObjectRef() != other.GetHandle().GetJObjectRef() &&
      GetHandle()->GetRefCount() == 1) {
    try {
      Close();
    } catch (...) {
      Unbind(false);
    }
  }
  CTolvexBaseObject::operator=(other);
  m_connection = other.m_connection;
  m_managed = other.m_managed;
  return *this;
}

COutputStream::~COutputStream() {
  try {
    if (GetHandle().IsValid()) {
      CAutoLock lock(this);
      if (GetHandle()->GetRefCount() == 1 && StillBound()) Close();
    } else if (StillBound()) {
      Unbind(false);
    }
  } catch (...) {
    Unbind(false);
  }
}

void COutputStream::Unbind(bool dropConnection) noexcept {
  CVyrConnection* connection = m_connection;
  m_connection = nullptr;
  if (connection == nullptr) return;
  try {
    const std::int32_t id = connection->GetConnectionId();
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      // A connection that broke in the middle of an exchange is out of step with the bridge: it
      // is dropped, as every runner drops one, rather than left for the thread's next call.
      if (dropConnection) manager->CloseConnection(id, false);
      manager->ReleaseConnection(id);
    }
  } catch (...) {
    // Giving back closes at most a surplus connection; nothing of that may end the call.
  }
}

bool COutputStream::StillBound() noexcept {
  if (m_connection == nullptr) return false;
  if (!m_managed) return true;
  try {
    CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
    if (manager != nullptr && manager->IsThreadConnection(m_connection)) return true;
  } catch (...) {
  }
  // The connection went with its manager, or belongs to another thread: it is not touched.
  m_connection = nullptr;
  return false;
}

void COutputStream::ReportFailure(const CStringVariant& context, bool closing) {
  try {
    throw;
  } catch (CVyrInternalJavaException& e) {
    if (e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
      if (!closing) {
        ExceptionFramework::RefreshSession(m_connection);
      } else if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
        // The connection the manager binds to the thread now, one use taken and given back.
        ExceptionFramework::Attempt current;
        try {
          current.Hold(manager->GetConnection());
          ExceptionFramework::RefreshSession(current.connection);
        } catch (...) {
          // No connection to ask on: the session stays as it was.
        }
      }
    }
    Unbind(false);
    e.AppendStackTrace(context);
    Handler()->MapInternalJavaException(e);
  } catch (CVyrInternalQRKException& e) {
    Unbind(IsConnectionFailure(e.GetCode()));
    e.AppendStackTrace(context);
    Handler()->MapInternalQRKException(e, false, false);
  } catch (...) {
    Unbind(false);
    Handler()->ThrowGeneralFailure(context);
  }
}

void COutputStream::Write(const unsigned char* data, int count) {
  CAutoLock lock(this);
  if (!CheckInternalMembers(WriteLabel())) return;
  try {
    if (!StillBound()) {
      throw CVyrInternalQRKException(kMsgInvalidPointer, kDescInvalidPointer, BstrOf(WriteLabel()),
                                     kInvalidPointerCode);
    }
    Handler()->ClearLastException();
    if (data == nullptr) {
      throw CVyrInternalQRKException(
          kMsgNullStream, kDescNullStream,
          Vyr::CVyrBSTR(u"vyrqrk::CInvalidParameterException:\nCOutputStream::Write()\n"),
          kInvalidParameterCode);
    }
    GetHandle()->CallStreamedMethod(m_connection, WriteMethod(), data, count);
  } catch (...) {
    ReportFailure(WriteContext(), false);
  }
}

void COutputStream::Close() {
  CAutoLock lock(this);
  if (!CheckInternalMembers(CloseLabel())) return;
  if (!StillBound()) return;
  try {
    GetHandle()->CallMethod(m_connection, CloseMethod());
  } catch (...) {
    ReportFailure(CloseContext(), true);
    return;
  }
  Unbind(false);
}

}  // namespace vyrqrk
