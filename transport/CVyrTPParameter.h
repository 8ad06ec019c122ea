// Named parameters of a command: a name of at most 10 bytes as a tagged String, then one tagged
// value. A string parameter has no class: the command writer puts both Strings out directly.
#pragma once

#include <cstdint>

#include "transport/CVyrTPSerializable.h"
#include "transport/TPProtocol.h"

namespace Vyr {

class CVyrTPObject;

class CVyrTPParameter : public CVyrTPSerializable {
 public:
  // The first 10 bytes of the name (null is the empty name).
  explicit CVyrTPParameter(const char* name);
  // Reads the name.
  explicit CVyrTPParameter(CVyrDataInputStream* in);

  void Write(CVyrDataOutputStream* out) const override;
  // A longer name is cut to 10 bytes and the rest consumed; always zero-terminated.
  void Read(CVyrDataInputStream* in) override;
  virtual void Release();

  const char* GetName() const { return m_szName; }

 private:
  char m_szName[TP::kMaxNameLength + 1];
};

class CVyrTPParameterBool : public CVyrTPParameter {
 public:
  CVyrTPParameterBool(const char* name, bool value);
  void Write(CVyrDataOutputStream* out) const override;  // Int16 1 or 0
  void Read(CVyrDataInputStream* in) override;          // true when the 16 bits are not 0
  bool GetValue() const { return m_bValue; }

 private:
  bool m_bValue;
};

class CVyrTPParameterInt32 : public CVyrTPParameter {
 public:
  CVyrTPParameterInt32(const char* name, std::int32_t value);
  void Write(CVyrDataOutputStream* out) const override;
  void Read(CVyrDataInputStream* in) override;
  std::int32_t GetValue() const { return m_iValue; }

 private:
  std::int32_t m_iValue;
};

class CVyrTPParameterInt64 : public CVyrTPParameter {
 public:
  CVyrTPParameterInt64(const char* name, std::int64_t value);
  void Write(CVyrDataOutputStream* out) const override;
  void Read(CVyrDataInputStream* in) override;
  std::int64_t GetValue() const { return m_lValue; }

 private:
  std::int64_t m_lValue;
};

class CVyrTPParameterObject : public CVyrTPParameter {
 public:
  // A null object raises "pObject==0". The object is released with the parameter only when owned.
  CVyrTPParameterObject(const char* name, CVyrTPObject* object, bool ownsObject);
  ~CVyrTPParameterObject() override;
  CVyrTPParameterObject(const CVyrTPParameterObject&) = delete;
  CVyrTPParameterObject& operator=(const CVyrTPParameterObject&) = delete;

  // The object with its tag, or the CVyrTPNULLObject tag when there is none.
  void Write(CVyrDataOutputStream* out) const override;
  // Replaces the object by one read from the stream, which the parameter then owns.
  void Read(CVyrDataInputStream* in) override;

  CVyrTPObject* GetObject() const { return m_pObject; }

 private:
  void ReleaseOwned();

  bool m_bOwnsObject;
  CVyrTPObject* m_pObject;
};

// The parameter list header of a command: the bytes 02 06, then the count.
class CVyrTPParameterList : public CVyrTPSerializable {
 public:
  CVyrTPParameterList();
  explicit CVyrTPParameterList(CVyrDataInputStream* in);

  void Write(CVyrDataOutputStream* out) const override;
  void Read(CVyrDataInputStream* in) override;  // any two bytes before the count

  std::int32_t GetCount() const { return m_iCount; }
  void SetCount(std::int32_t count) { m_iCount = count; }

 private:
  std::int32_t m_iCount;
};

}  // namespace Vyr
