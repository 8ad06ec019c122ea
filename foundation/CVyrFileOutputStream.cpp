#include "foundation/CVyrFileOutputStream.h"

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrFileWin32.h"

namespace Vyr {

CVyrFileOutputStream::CVyrFileOutputStream(CVyrFileWin32* file) : m_file(file) {
  if (file == nullptr) ThrowInvalidArgument(u"pFile");
}

CVyrFileOutputStream::~CVyrFileOutputStream() { m_file = nullptr; }

void CVyrFileOutputStream::RequireOpen() const {
  if (m_bClosed) throw CVyrStreamClosedException();
}

int CVyrFileOutputStream::Write(const void* pBuffer, int iBufferSize) {
  RequireOpen();
  CheckBufferArguments(pBuffer, iBufferSize);
  return m_file->Write(pBuffer, iBufferSize);
}

void CVyrFileOutputStream::Flush() {
  RequireOpen();
  m_file->Flush();
}

void CVyrFileOutputStream::Close() {
  Flush();
  m_bClosed = true;
}

std::int64_t CVyrFileOutputStream::Seek(std::int64_t distance, std::int32_t mode) {
  RequireOpen();
  return m_file->Seek(distance, mode);
}

std::int32_t CVyrFileOutputStream::WriteLine(const CVyrBSTR& text) {
  RequireOpen();
  CVyrBSTR line(text.GetText(), text.GetLength());
  line.Append(u'\n');
  return m_file->Write(line.GetText(), line.GetByteLength());
}

}  // namespace Vyr
