// Honest stand-ins for the streams a foundation stream wraps: they behave like a stream within
// the interface's contract, record what they were asked, and can be scripted to misbehave.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrOutputStream.h"

namespace streams_test {

using Bytes = std::vector<unsigned char>;

// Keeps every byte written, the size of each call and the flushes.
class RecordingOutputStream : public Vyr::CVyrOutputStream {
 public:
  explicit RecordingOutputStream(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~RecordingOutputStream() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }

  int Write(const void* pBuffer, int iBufferSize) override {
    if (m_bClosed) throw Vyr::CVyrStreamClosedException();
    CheckBufferArguments(pBuffer, iBufferSize);
    if (failWrites) throw Vyr::CVyrIOException(Vyr::CVyrBSTR(u"scripted write failure"));
    writes.push_back(iBufferSize);
    const int accepted = acceptAtMost >= 0 ? std::min(acceptAtMost, iBufferSize) : iBufferSize;
    const auto* bytes = static_cast<const unsigned char*>(pBuffer);
    if (accepted > 0) data.insert(data.end(), bytes, bytes + accepted);
    return accepted;
  }
  void Flush() override {
    if (m_bClosed) throw Vyr::CVyrStreamClosedException();
    ++flushes;
  }

  Bytes data;
  std::vector<int> writes;
  int flushes = 0;
  // Scripts: accept only this many bytes per call (-1: all); raise on every write.
  int acceptAtMost = -1;
  bool failWrites = false;

 private:
  bool* m_destroyed;
};

// Serves its bytes in slices of at most `slice` bytes per call and records each request.
class ScriptedInputStream : public Vyr::CVyrInputStream {
 public:
  explicit ScriptedInputStream(Bytes bytes, int slice = 1 << 30, bool* destroyed = nullptr)
      : m_bytes(std::move(bytes)), m_slice(slice), m_destroyed(destroyed) {}
  ~ScriptedInputStream() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }

  int Read(void* pBuffer, int iBufferSize) override {
    if (m_bClosed) throw Vyr::CVyrStreamClosedException();
    CheckBufferArguments(pBuffer, iBufferSize);
    requests.push_back(iBufferSize);
    const int left = static_cast<int>(m_bytes.size() - m_position);
    if (left == 0) return endResult;
    const int n = std::min({iBufferSize, left, m_slice});
    std::memcpy(pBuffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
    m_position += static_cast<std::size_t>(n);
    return n;
  }
  int Available() override {
    ++availableCalls;
    return std::min(availableCap, static_cast<int>(m_bytes.size() - m_position));
  }

  int Remaining() const { return static_cast<int>(m_bytes.size() - m_position); }
  int LargestRequest() const {
    return requests.empty() ? 0 : *std::max_element(requests.begin(), requests.end());
  }

  std::vector<int> requests;
  int availableCalls = 0;
  // Like a socket, report only the bytes that have "arrived" so far.
  int availableCap = 1 << 30;
  // What a read at the end returns: -1 as the contract says, or a scripted 0.
  int endResult = -1;

 private:
  Bytes m_bytes;
  std::size_t m_position = 0;
  int m_slice;
  bool* m_destroyed;
};

// Parses "00 0A ff" into bytes.
inline Bytes Hex(const std::string& text) {
  Bytes bytes;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes.push_back(static_cast<unsigned char>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return bytes;
}

// The first argument text of a foundation exception, as UTF-8-free ASCII for comparisons.
inline std::string FirstArgument(const Vyr::CVyrException& e) {
  if (e.GetArgs().GetCount() == 0) return {};
  const Vyr::CVyrBSTR& arg = e.GetArgs().GetAt(0);
  std::string ascii;
  for (int i = 0; i < arg.GetLength(); ++i) ascii += static_cast<char>(arg.GetAt(i));
  return ascii;
}

inline std::string Ascii(const Vyr::CVyrBSTR& s) {
  std::string ascii;
  for (int i = 0; i < s.GetLength(); ++i) ascii += static_cast<char>(s.GetAt(i));
  return ascii;
}

// Passes when action raises Exception whose first argument is `argument`.
template <class Exception, class Action>
::testing::AssertionResult RaisesWithArgument(Action action, const std::string& argument) {
  try {
    action();
  } catch (const Exception& e) {
    const std::string actual = FirstArgument(e);
    if (actual == argument) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "argument was \"" << actual << "\"";
  } catch (const Vyr::CVyrException& e) {
    return ::testing::AssertionFailure() << "another exception, code 0x" << std::hex
                                         << static_cast<unsigned>(e.GetErrorCode());
  }
  return ::testing::AssertionFailure() << "nothing raised";
}

}  // namespace streams_test
