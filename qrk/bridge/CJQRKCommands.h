// The bridge commands: one class per op code, each with its packet class, its parameters in wire
// order after "sessionid", its receive rule and its performance counter.
#pragma once

#include <cstdint>

#include "qrk/bridge/CJQRKCommand.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class jobject;

// Commands whose answer must be a value result with parameters.
class CJQRKCommand_ValueReturn : public CJQRKCommand {
 public:
  CJQRKResultPtr ReceiveResult(CVyrConnection* connection) override;

 protected:
  void ExecuteCommandArgs(CVyrConnection* connection, std::int32_t count, const char* const* names,
                          const CVyrJniVariant* const* args) override;
  void ExecuteCommandValues(CVyrConnection* connection, std::int32_t count,
                            const char* const* names, const CVyrJniVariant* values) override;
};

// One-way commands: nothing is read back.
class CJQRKCommand_OneWay : public CJQRKCommand {
 public:
  CJQRKResultPtr ReceiveResult(CVyrConnection* connection) override;
};

class CJQRKCommand_Ack : public CJQRKCommand_OneWay {
 public:
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

class CJQRKCommand_Shutdown : public CJQRKCommand_OneWay {
 public:
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

class CJQRKCommand_Notification : public CJQRKCommand_OneWay {
 public:
  const char* GetOpCode() const override;
  Vyr::CVyrTPCommandPacket* GetPacket() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

// The answers to a callback request: "value" carries the listener's int.
class CJQRKCommand_ResponseValue : public CJQRKCommand_OneWay {
 public:
  explicit CJQRKCommand_ResponseValue(std::int32_t value) : m_value(value) {}
  const char* GetOpCode() const override;
  Vyr::CVyrTPCommandPacket* GetPacket() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int32_t m_value;
};

class CJQRKCommand_ResponseException : public CJQRKCommand_OneWay {
 public:
  explicit CJQRKCommand_ResponseException(std::int32_t value) : m_value(value) {}
  const char* GetOpCode() const override;
  Vyr::CVyrTPCommandPacket* GetPacket() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int32_t m_value;
};

// Its answer is returned whatever its kind; the protocol versions are read when it has any.
class CJQRKCommand_Connect : public CJQRKCommand {
 public:
  const char* GetOpCode() const override;
  Vyr::CVyrTPCommandPacket* GetPacket() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
  CJQRKResultPtr ReceiveResult(CVyrConnection* connection) override;
  std::int32_t GetProtocolVersionMajor() const { return m_major; }
  std::int32_t GetProtocolVersionMinor() const { return m_minor; }

 private:
  std::int32_t m_major = -1;
  std::int32_t m_minor = -1;
};

class CJQRKCommand_Debug : public CJQRKCommand_ValueReturn {
 public:
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

class CJQRKCommand_GetSession : public CJQRKCommand_ValueReturn {
 public:
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

// "projectid" and "objectid" of one remote object: addref, release, register, unregister.
class CJQRKCommand_ObjectIds : public CJQRKCommand_ValueReturn {
 public:
  void ExecuteCommand(CVyrConnection* connection) override;
  std::int64_t GetProjectId() const { return m_projectId; }
  std::int64_t GetObjectId() const { return m_objectId; }

 protected:
  CJQRKCommand_ObjectIds(std::int32_t counter, std::int64_t projectId, std::int64_t objectId)
      : m_counter(counter), m_projectId(projectId), m_objectId(objectId) {}
  CJQRKCommand_ObjectIds(std::int32_t counter, const jobject& record);

 private:
  std::int32_t m_counter;
  std::int64_t m_projectId;
  std::int64_t m_objectId;
};

class CJQRKCommand_AddRef : public CJQRKCommand_ObjectIds {
 public:
  CJQRKCommand_AddRef(std::int64_t projectId, std::int64_t objectId);
  const char* GetOpCode() const override;
};

class CJQRKCommand_Release : public CJQRKCommand_ObjectIds {
 public:
  CJQRKCommand_Release(std::int64_t projectId, std::int64_t objectId);
  const char* GetOpCode() const override;
};

class CJQRKCommand_Register : public CJQRKCommand_ObjectIds {
 public:
  explicit CJQRKCommand_Register(const jobject& record);
  const char* GetOpCode() const override;
};

class CJQRKCommand_Unregister : public CJQRKCommand_ObjectIds {
 public:
  explicit CJQRKCommand_Unregister(const jobject& record);
  const char* GetOpCode() const override;
};

class CJQRKCommand_GetField : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_GetField(std::int64_t projectId, std::int64_t objectId,
                        const CStringVariant& fieldName);
  CJQRKCommand_GetField(const jobject& record, const CStringVariant& fieldName);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  std::int64_t m_objectId;
  CStringVariant m_fieldName;
};

class CJQRKCommand_SetField : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_SetField(std::int64_t projectId, std::int64_t objectId,
                        const CStringVariant& fieldName, const CVyrJniVariant& value);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  std::int64_t m_objectId;
  CStringVariant m_fieldName;
  const CVyrJniVariant& m_value;
};

class CJQRKCommand_GetStaticField : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_GetStaticField(const CStringVariant& className, const CStringVariant& fieldName);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  CStringVariant m_className;
  CStringVariant m_fieldName;
};

class CJQRKCommand_SetStaticField : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_SetStaticField(const CStringVariant& className, const CStringVariant& fieldName,
                              const CVyrJniVariant& value);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  CStringVariant m_className;
  CStringVariant m_fieldName;
  const CVyrJniVariant& m_value;
};

class CJQRKCommand_InstanceOf : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_InstanceOf(std::int64_t projectId, std::int64_t objectId,
                          const CStringVariant& className);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  std::int64_t m_objectId;
  CStringVariant m_className;
};

// Arguments: at most nine, ended early by a null pointer or an argument of the null kind.
class CJQRKCommand_NewObject : public CJQRKCommand_ValueReturn {
 public:
  CJQRKCommand_NewObject(std::int64_t projectId, const CStringVariant& className,
                         const CStringVariant& signature, const CVyrJniVariant* const* args);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  CStringVariant m_className;
  CStringVariant m_signature;
  const CVyrJniVariant* const* m_args;
};

// Method calls: callbacks and notifications may arrive before the value, which alone ends the
// call. More than nine arguments are refused (code 308): only "arg1" to "arg9" exist.
class CJQRKCommand_ExecMethodBase : public CJQRKCommand {
 public:
  CJQRKResultPtr ReceiveResult(CVyrConnection* connection) override;
  const CStringVariant& GetMethodName() const { return m_methodName; }
  const CStringVariant& GetSignature() const { return m_signature; }
  std::int32_t GetNumArgs() const { return m_numArgs; }
  const CVyrJniVariant& GetArg(std::int32_t index) const { return *m_args[index]; }

 protected:
  // From a list ended by a null pointer or a null-kind argument (a null list has none).
  CJQRKCommand_ExecMethodBase(const CStringVariant& methodName, const CStringVariant& signature,
                              const CVyrJniVariant* const* args);
  CJQRKCommand_ExecMethodBase(const CStringVariant& methodName, const CStringVariant& signature,
                              std::int32_t count, const CVyrJniVariant* const* args);
  // Writes the fixed parameters (fixedCount of them), then "arg1" onwards.
  void SendWithArguments(CVyrConnection* connection, std::int32_t fixedCount,
                         const char* const* fixedNames, const CVyrJniVariant* const* fixedArgs);
  // The command's own copies, which its writer may convert in place.
  CStringVariant& OwnMethodName() { return m_methodName; }
  CStringVariant& OwnSignature() { return m_signature; }

 private:
  CStringVariant m_methodName;
  CStringVariant m_signature;
  std::int32_t m_numArgs;
  const CVyrJniVariant* const* m_args;
};

class CJQRKCommand_ExecMethod : public CJQRKCommand_ExecMethodBase {
 public:
  CJQRKCommand_ExecMethod(std::int64_t projectId, std::int64_t objectId,
                          const CStringVariant& methodName, const CStringVariant& signature,
                          const CVyrJniVariant* const* args);
  CJQRKCommand_ExecMethod(const jobject& record, const CStringVariant& methodName,
                          const CStringVariant& signature, const CVyrJniVariant* const* args);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  std::int64_t m_objectId;
};

class CJQRKCommand_ExecStaticMethod : public CJQRKCommand_ExecMethodBase {
 public:
  CJQRKCommand_ExecStaticMethod(const CStringVariant& className, std::int64_t projectId,
                                const CStringVariant& methodName, const CStringVariant& signature,
                                const CVyrJniVariant* const* args);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  CStringVariant m_className;
  std::int64_t m_projectId;
};

// Commands followed by a raw byte block that "datalength" announces.
class CJQRKCommand_ExecStreamBase : public CJQRKCommand {
 public:
  const char* GetOpCode() const override;
  CJQRKResultPtr ReceiveResult(CVyrConnection* connection) override;
  std::int32_t GetLength() const { return m_length; }

 protected:
  // A null block or a negative length raises code 308.
  CJQRKCommand_ExecStreamBase(const void* block, std::int32_t length);
  // After the command: the block, raw, and the flush of both, which leave together in one send
  // over a socket (the transport's WriteBlockAndFlush).
  void SendBlock(CVyrConnection* connection);
  bool FlushesAfterParameters() const override { return false; }

 private:
  const void* m_block;
  std::int32_t m_length;
};

class CJQRKCommand_ExecStream : public CJQRKCommand_ExecStreamBase {
 public:
  CJQRKCommand_ExecStream(std::int64_t projectId, std::int64_t objectId, const void* block,
                          std::int32_t length);
  CJQRKCommand_ExecStream(const jobject& record, const void* block, std::int32_t length);
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;

 private:
  std::int64_t m_projectId;
  std::int64_t m_objectId;
};

// Sends nothing and reads with the base loop.
class CJQRKCommandListener : public CJQRKCommand {
 public:
  const char* GetOpCode() const override;
  void ExecuteCommand(CVyrConnection* connection) override;
};

}  // namespace vyrqrk
