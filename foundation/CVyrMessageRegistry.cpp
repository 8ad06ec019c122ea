#include "foundation/CVyrMessageRegistry.h"

#include "foundation/CVyrErrorCodes.h"
#include "foundation/VyrFoundationStatics.h"

namespace Vyr {

namespace {

// Codes without a row, among them end of stream (0x8998010b) and the TP codes, read
// "unknown error".
constexpr VyrMessageRow kMessageRows[] = {
    {VYR_E_UNSPECIFIED, u"unspecified error"},
    {VYR_E_OUT_OF_MEMORY, u"out of memory"},
    {VYR_E_INVALID_ARGUMENT, u"invalid argument"},
    {VYR_E_UNSUPPORTED_ENCODING, u"unsupported encoding"},
    {VYR_E_NOT_IMPLEMENTED, u"not implemented"},
    {VYR_E_ALREADY_INITIALIZED, u"already initialized"},
    {VYR_E_NOT_INITIALIZED, u"not initialized"},
    {VYR_E_OPERATION_CANCELED, u"operation canceled"},
    {VYR_E_STREAM_CLOSED, u"stream closed"},
    {VYR_E_IO, u"I/O error"},
    {VYR_E_UNHANDLED_EXCEPTION, u"unhandled exception"},
    {VYR_E_PARTIAL_SUCCESS, u"partial success"},
    {VYR_E_UTF_CONVERSION, u"error in UTF conversion"},
    {VYR_E_UTF_SOURCE_ILLEGAL, u"illegal UTF source"},
    {VYR_E_UTF_SOURCE_EXHAUSTED, u"UTF source exhausted"},
    {VYR_E_UTF_TARGET_EXHAUSTED, u"UTF target exhausted"},
    {VYR_E_PATH_NOT_FOUND, u"path not found"},
    {VYR_E_ACCESS_DENIED, u"access denied"},
    {VYR_E_TIMEOUT, u"the operation timed out"},
    {VYR_E_PLATFORM, u"platform error"},
    {VYR_E_THREAD, u"thread error"},
    {VYR_E_INVALID_THREAD, u"invalid thread"},
    {VYR_E_THREAD_CREATION, u"thread creation failed"},
    {VYR_E_THREAD_RESUME, u"failed to resume thread"},
    {VYR_E_THREAD_SUSPEND, u"failed to suspend thread"},
    {VYR_E_THREAD_TERMINATE, u"failed to terminate thread"},
    {VYR_E_THREAD_ALREADY_INITIALIZED, u"thread already initialized"},
    {VYR_E_SOCKET, u"socket error"},
    {VYR_E_SOCKET_IO, u"an error occurred during socket I/O"},
    {VYR_E_SOCKET_INIT, u"socket initialization failed"},
    {VYR_E_SOCKET_CONNECT, u"failed to connect to socket"},
    {VYR_E_SOCKET_CLOSE, u"an error occurred while closing the socket"},
    {VYR_E_SOCKET_INVALID, u"invalid socket"},
    {VYR_E_SOCKET_NOT_CONNECTED, u"socket is not connected"},
    {VYR_E_SOCKET_ALREADY_CONNECTED, u"socket is already connected"},
    {VYR_E_SOCKET_SHUTDOWN, u"socket was shutdown by the peer"},
    {VYR_E_ABANDONED, u"the object was abanded"},
    {VYR_E_COM, u"COM error"},
    {VYR_E_WIN32, u"Win32 error"},
    {VYR_E_FILE, u"file error"},
    {VYR_E_FILE_NOT_FOUND, u"file not found"},
    {VYR_E_FILE_ACCESS_DENIED, u"access denied"},
    {VYR_E_FILE_ALREADY_EXISTS, u"file already exists"},
    {VYR_E_INVALID_PATH, u"invalid path"},
    {VYR_E_FILE_ALREADY_OPEN, u"file already open"},
    {VYR_E_FILE_ZERO_LENGTH, u"file has zero length"},
    {VYR_E_NETWORK, u"network error"},
    {VYR_E_NETWORK_IO, u"network I/O error"},
    {VYR_E_NETWORK_INIT, u"network initialization error"},
    {VYR_E_NETWORK_CONNECT, u"network connection error"},
    {VYR_E_NETWORK_CLOSE, u"failed to close network connection"},
    {VYR_E_NOT_CONNECTED, u"not connected to peer"},
    {VYR_E_INVALID_REQUEST, u"invalid request"},
    {VYR_E_INVALID_REPLY, u"invalid reply"},
    {VYR_E_BOGUS_CHUNK, u"bogus chunk"},
    {VYR_E_CHUNK_CRLF_MISSING, u"CRLF in chunk missing"},
    {VYR_E_HTTP, u"HTTP error"},
    {VYR_E_HTTP_HEADER_NOT_FOUND, u"HTTP header not found"},
    {VYR_E_UNKNOWN_HOST, u"unknown host"},
};

}  // namespace

CVyrMessageRegistry::CVyrMessageRegistry() {
  for (const VyrMessageRow& row : kMessageRows) m_texts.emplace(row.code, row.text);
}

const char16_t* CVyrMessageRegistry::Find(std::int32_t code) const {
  const auto it = m_texts.find(code);
  return it == m_texts.end() ? nullptr : it->second;
}

const CVyrMessageRegistry& CVyrMessageRegistry::Instance() { return GetMessageRegistry(); }

CVyrBSTR LookupErrorMessage(std::int32_t code) {
  const char16_t* text = CVyrMessageRegistry::Instance().Find(code);
  return CVyrBSTR(text != nullptr ? text : u"unknown error");
}

}  // namespace Vyr
