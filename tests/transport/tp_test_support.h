// Shared helpers of the TP tests: byte fixtures written as hex, a data stream that collects what
// is written, and one that reads a fixture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"

namespace tptest {

using Bytes = std::vector<unsigned char>;

// "00 02 61" -> {0x00, 0x02, 0x61}; blanks and commas separate nothing but are allowed.
Bytes Hex(const std::string& text);
std::string ToHex(const Bytes& bytes);
Bytes Concat(std::initializer_list<Bytes> parts);
// The bytes of a text without its terminator.
Bytes Ascii(const std::string& text);

class WireWriter {
 public:
  WireWriter() : m_buffer(256), m_memory(&m_buffer), m_out(&m_memory) {}
  Vyr::CVyrDataOutputStream& out() { return m_out; }
  Vyr::CVyrDataOutputStream* operator->() { return &m_out; }
  Bytes bytes() const {
    const unsigned char* data = m_buffer.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + m_buffer.GetSize());
  }

 private:
  Vyr::CVyrBuffer m_buffer;
  Vyr::CVyrOutputStreamMemory m_memory;
  Vyr::CVyrDataOutputStream m_out;
};

class WireReader {
 public:
  explicit WireReader(Bytes bytes)
      : m_bytes(std::move(bytes)),
        m_memory(m_bytes.empty() ? &kNothing : m_bytes.data(), static_cast<int>(m_bytes.size())),
        m_in(&m_memory) {}
  Vyr::CVyrDataInputStream& in() { return m_in; }
  Vyr::CVyrDataInputStream* operator->() { return &m_in; }
  int remaining() { return m_memory.Available(); }

 private:
  static constexpr unsigned char kNothing = 0;
  Bytes m_bytes;
  Vyr::CVyrInputStreamMemory m_memory;
  Vyr::CVyrDataInputStream m_in;
};

// The first argument text of an exception, as UTF-8-free ASCII for comparisons.
std::string FirstArgument(const Vyr::CVyrException& exception);

// Runs the statement, expects an exception of class E, and checks its first argument text (an
// empty expectation checks that there is none).
#define EXPECT_TP_THROW(statement, E, argument)                                         \
  do {                                                                                  \
    try {                                                                               \
      statement;                                                                        \
      ADD_FAILURE() << "no " #E " from " #statement;                                    \
    } catch (const E& caught) {                                                         \
      EXPECT_EQ(std::string(argument), ::tptest::FirstArgument(caught)) << #statement;  \
    }                                                                                   \
  } while (false)

}  // namespace tptest
