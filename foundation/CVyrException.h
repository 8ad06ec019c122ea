// Root of the foundation's exception family. Exceptions are values: thrown by value, caught by
// reference to their class or a base; an exception owns its arguments, texts, log record and
// cause. The class fixes the code; the message is the code's registry text unless the class
// overrides it.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrErrorCodes.h"
#include "foundation/CVyrExceptionArgs.h"
#include "foundation/CVyrLibraryObject.h"
#include "foundation/CVyrTokenList.h"

namespace Vyr {

class CVyrException : public CVyrLibraryObject {
 public:
  // Context lines of a log record.
  class CVyrLogInfoContext : public CVyrTokenList {
   public:
    CVyrLogInfoContext() noexcept = default;
    CVyrLogInfoContext(const CVyrLogInfoContext& other);
    CVyrLogInfoContext& operator=(const CVyrLogInfoContext& other);
  };

  class CVyrLogInfo {
   public:
    CVyrLogInfo() = default;
    CVyrLogInfo(std::int32_t code, std::int32_t level) : m_code(code), m_level(level) {}
    CVyrLogInfo(const CVyrLogInfo&) = default;
    CVyrLogInfo& operator=(const CVyrLogInfo&) = default;
    virtual ~CVyrLogInfo() = default;

    std::int32_t m_code = 0;
    CVyrBSTR m_text;
    std::int32_t m_level = 5;
    CVyrLogInfoContext m_context;
  };

  static constexpr std::int32_t kLogLevel = 5;

  // The cause may be null; otherwise the exception keeps its own clone of it.
  explicit CVyrException(std::int32_t code, const CVyrException* cause = nullptr);
  // The base part is built empty and filled by CopyFrom.
  CVyrException(const CVyrException& other);
  CVyrException& operator=(const CVyrException& other);
  // Deletes the cause.
  ~CVyrException() override;

  virtual void GetErrorMessage(CVyrBSTR& message) const;
  virtual void GetDescription(CVyrBSTR& description) const;
  virtual std::int32_t GetErrorCode() const;
  virtual std::int32_t GetCode() const;
  virtual std::int32_t GetHResult() const;
  // Throws a copy as its own class (see the classes for what they carry).
  [[noreturn]] virtual void Throw() const;
  // A new copy in task memory, owned by the caller.
  virtual CVyrException* Clone() const;
  // Code, arguments, a clone of the cause, log record, status word and message text; fields of
  // subclasses are not copied.
  virtual void CopyFrom(const CVyrException& other);

  // Convenience forms of the virtual accessors.
  CVyrBSTR GetErrorMessage() const;
  CVyrBSTR GetDescription() const;

  CVyrExceptionArgs& GetArgs() noexcept { return m_args; }
  const CVyrExceptionArgs& GetArgs() const noexcept { return m_args; }
  // Adds an argument text; returns its index.
  std::int32_t AddArg(const CVyrBSTR& text) { return m_args.Add(text); }
  const CVyrException* GetCause() const noexcept { return m_cause; }
  const CVyrLogInfo& GetLogInfo() const noexcept { return m_logInfo; }
  std::int32_t GetStatus() const noexcept { return m_status; }
  const CVyrBSTR& GetMessageText() const noexcept { return m_messageText; }

 protected:
  // The platform exception's record carries the platform code.
  void ResetLogInfo(std::int32_t code) { m_logInfo = CVyrLogInfo(code, kLogLevel); }

 private:
  std::int32_t m_code = 0;
  CVyrBSTR m_messageText;
  std::int32_t m_status = 0;
  CVyrExceptionArgs m_args;
  CVyrException* m_cause = nullptr;
  CVyrLogInfo m_logInfo;
};

}  // namespace Vyr
