// Commands: a name of at most 10 bytes, a 32-bit value and the count of the named parameters that
// follow on the stream. CVyrTPCommandResponse is the longer record of reply packets.
#pragma once

#include <cstdint>

#include "transport/CVyrTPSerializable.h"
#include "transport/TPProtocol.h"

namespace Vyr {

class CVyrTPCommand : public CVyrTPSerializable {
 public:
  CVyrTPCommand();  // "UNDEF", value 0, no parameters
  // The first 10 bytes of the name; a null name raises "pName==0".
  explicit CVyrTPCommand(const char* name);

  // Name (tagged String), value (tagged Int32), parameter list header 02 06 and the count.
  void Write(CVyrDataOutputStream* out) const override;
  // Tags are read and ignored; a longer name keeps its first 10 bytes.
  void Read(CVyrDataInputStream* in) override;

  const char* GetName() const { return m_szName; }
  void SetName(const char* name);
  std::int32_t GetValue() const { return m_iValue; }
  void SetValue(std::int32_t value) { m_iValue = value; }
  std::int32_t GetParameterCount() const { return m_iParameterCount; }
  void SetParameterCount(std::int32_t count) { m_iParameterCount = count; }

 protected:
  void ReadName(CVyrDataInputStream& in, std::int32_t capacity);

 private:
  char m_szName[TP::kMaxNameLength + 1];
  std::int32_t m_iValue;
  std::int32_t m_iParameterCount;
};

class CVyrTPCommandResponse : public CVyrTPCommand {
 public:
  CVyrTPCommandResponse();

  void Write(CVyrDataOutputStream* out) const override;
  void Read(CVyrDataInputStream* in) override;

  // Copy at most 256 bytes, stopping at a zero byte; null leaves the field empty.
  void SetText1(const char* text);
  void SetText2(const char* text);
  const char* GetText1() const { return m_szText1; }
  const char* GetResultText() const { return m_szResultText; }
  std::int32_t GetValue2() const { return m_iValue2; }
  void SetValue2(std::int32_t value) { m_iValue2 = value; }
  bool GetSuccess() const { return m_bSuccess; }
  void SetSuccess(bool success) { m_bSuccess = success; }
  std::int32_t GetResultCode() const { return m_iResultCode; }
  void SetResultCode(std::int32_t code) { m_iResultCode = code; }

 private:
  std::int32_t m_iValue2;
  bool m_bSuccess;
  char m_szText1[TP::kMaxResponseText + 1];
  char m_szResultText[TP::kMaxResponseText + 1];
  std::int32_t m_iResultCode;
};

}  // namespace Vyr
