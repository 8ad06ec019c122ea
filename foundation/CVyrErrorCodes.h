// The foundation's 32-bit error codes (0x8998xxxx, negative as signed values, so every code is a
// failure in the HRESULT sense). Texts are in the message registry (CVyrMessageRegistry).
#pragma once

#include <cstdint>

namespace Vyr {

constexpr std::int32_t VyrErrorCode(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

constexpr std::int32_t VYR_E_UNSPECIFIED = VyrErrorCode(0x89980001u);
constexpr std::int32_t VYR_E_OUT_OF_MEMORY = VyrErrorCode(0x89980100u);
constexpr std::int32_t VYR_E_INVALID_ARGUMENT = VyrErrorCode(0x89980101u);
constexpr std::int32_t VYR_E_UNSUPPORTED_ENCODING = VyrErrorCode(0x89980102u);
constexpr std::int32_t VYR_E_NOT_IMPLEMENTED = VyrErrorCode(0x89980103u);
constexpr std::int32_t VYR_E_ALREADY_INITIALIZED = VyrErrorCode(0x89980104u);
constexpr std::int32_t VYR_E_NOT_INITIALIZED = VyrErrorCode(0x89980105u);
constexpr std::int32_t VYR_E_OPERATION_CANCELED = VyrErrorCode(0x89980106u);
constexpr std::int32_t VYR_E_STREAM_CLOSED = VyrErrorCode(0x89980107u);
constexpr std::int32_t VYR_E_PATH_NOT_FOUND = VyrErrorCode(0x89980108u);
constexpr std::int32_t VYR_E_ACCESS_DENIED = VyrErrorCode(0x89980109u);
constexpr std::int32_t VYR_E_TIMEOUT = VyrErrorCode(0x8998010au);
constexpr std::int32_t VYR_E_END_OF_STREAM = VyrErrorCode(0x8998010bu);
constexpr std::int32_t VYR_E_IO = VyrErrorCode(0x8998010cu);
constexpr std::int32_t VYR_E_UNHANDLED_EXCEPTION = VyrErrorCode(0x8998010du);
constexpr std::int32_t VYR_E_PARTIAL_SUCCESS = VyrErrorCode(0x8998010eu);
constexpr std::int32_t VYR_E_UTF_CONVERSION = VyrErrorCode(0x89980150u);
constexpr std::int32_t VYR_E_UTF_SOURCE_ILLEGAL = VyrErrorCode(0x89980151u);
constexpr std::int32_t VYR_E_UTF_SOURCE_EXHAUSTED = VyrErrorCode(0x89980152u);
constexpr std::int32_t VYR_E_UTF_TARGET_EXHAUSTED = VyrErrorCode(0x89980153u);
constexpr std::int32_t VYR_E_PLATFORM = VyrErrorCode(0x89980200u);
constexpr std::int32_t VYR_E_THREAD = VyrErrorCode(0x89980201u);
constexpr std::int32_t VYR_E_INVALID_THREAD = VyrErrorCode(0x89980202u);
constexpr std::int32_t VYR_E_THREAD_CREATION = VyrErrorCode(0x89980203u);
constexpr std::int32_t VYR_E_THREAD_RESUME = VyrErrorCode(0x89980204u);
constexpr std::int32_t VYR_E_THREAD_SUSPEND = VyrErrorCode(0x89980205u);
constexpr std::int32_t VYR_E_THREAD_TERMINATE = VyrErrorCode(0x89980206u);
constexpr std::int32_t VYR_E_THREAD_ALREADY_INITIALIZED = VyrErrorCode(0x89980207u);
constexpr std::int32_t VYR_E_SOCKET = VyrErrorCode(0x89980210u);
constexpr std::int32_t VYR_E_SOCKET_IO = VyrErrorCode(0x89980211u);
constexpr std::int32_t VYR_E_SOCKET_INIT = VyrErrorCode(0x89980212u);
constexpr std::int32_t VYR_E_SOCKET_CONNECT = VyrErrorCode(0x89980213u);
constexpr std::int32_t VYR_E_SOCKET_CLOSE = VyrErrorCode(0x89980214u);
constexpr std::int32_t VYR_E_SOCKET_INVALID = VyrErrorCode(0x89980215u);
constexpr std::int32_t VYR_E_SOCKET_NOT_CONNECTED = VyrErrorCode(0x89980216u);
constexpr std::int32_t VYR_E_SOCKET_ALREADY_CONNECTED = VyrErrorCode(0x89980217u);
constexpr std::int32_t VYR_E_SOCKET_SHUTDOWN = VyrErrorCode(0x89980218u);
constexpr std::int32_t VYR_E_ABANDONED = VyrErrorCode(0x89980220u);
constexpr std::int32_t VYR_E_COM = VyrErrorCode(0x89980290u);
constexpr std::int32_t VYR_E_WIN32 = VyrErrorCode(0x89980291u);
constexpr std::int32_t VYR_E_FILE = VyrErrorCode(0x89980300u);
constexpr std::int32_t VYR_E_FILE_NOT_FOUND = VyrErrorCode(0x89980301u);
constexpr std::int32_t VYR_E_FILE_ACCESS_DENIED = VyrErrorCode(0x89980302u);
constexpr std::int32_t VYR_E_FILE_ALREADY_EXISTS = VyrErrorCode(0x89980303u);
constexpr std::int32_t VYR_E_INVALID_PATH = VyrErrorCode(0x89980304u);
constexpr std::int32_t VYR_E_FILE_ALREADY_OPEN = VyrErrorCode(0x89980306u);
constexpr std::int32_t VYR_E_FILE_ZERO_LENGTH = VyrErrorCode(0x89980307u);
// Platform code of CVyrDirectoryNotEmptyException (no registry row).
constexpr std::int32_t VYR_E_DIRECTORY_NOT_EMPTY = VyrErrorCode(0x89980351u);
constexpr std::int32_t VYR_E_NETWORK = VyrErrorCode(0x89980400u);
constexpr std::int32_t VYR_E_NETWORK_IO = VyrErrorCode(0x89980401u);
constexpr std::int32_t VYR_E_NETWORK_INIT = VyrErrorCode(0x89980402u);
constexpr std::int32_t VYR_E_NETWORK_CONNECT = VyrErrorCode(0x89980403u);
constexpr std::int32_t VYR_E_NETWORK_CLOSE = VyrErrorCode(0x89980404u);
constexpr std::int32_t VYR_E_NOT_CONNECTED = VyrErrorCode(0x89980405u);
constexpr std::int32_t VYR_E_INVALID_REQUEST = VyrErrorCode(0x89980406u);
constexpr std::int32_t VYR_E_INVALID_REPLY = VyrErrorCode(0x89980407u);
constexpr std::int32_t VYR_E_BOGUS_CHUNK = VyrErrorCode(0x89980408u);
constexpr std::int32_t VYR_E_CHUNK_CRLF_MISSING = VyrErrorCode(0x89980409u);
constexpr std::int32_t VYR_E_HTTP = VyrErrorCode(0x8998040au);
constexpr std::int32_t VYR_E_HTTP_HEADER_NOT_FOUND = VyrErrorCode(0x8998040bu);
constexpr std::int32_t VYR_E_UNKNOWN_HOST = VyrErrorCode(0x8998040cu);
constexpr std::int32_t VYR_E_TP = VyrErrorCode(0x89980500u);
constexpr std::int32_t VYR_E_TP_NOT_CONNECTED = VyrErrorCode(0x89980501u);
constexpr std::int32_t VYR_E_TP_INVALID_OBJECT = VyrErrorCode(0x89980502u);

// HRESULTs that CVyrException::GetHResult answers with.
constexpr std::int32_t VYR_HR_E_OUTOFMEMORY = VyrErrorCode(0x8007000eu);
constexpr std::int32_t VYR_HR_E_INVALIDARG = VyrErrorCode(0x80070057u);
constexpr std::int32_t VYR_HR_E_NOTIMPL = VyrErrorCode(0x80004001u);
constexpr std::int32_t VYR_HR_E_FAIL = VyrErrorCode(0x80004005u);

}  // namespace Vyr
