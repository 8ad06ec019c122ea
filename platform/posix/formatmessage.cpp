#include "platform/formatmessage.h"

#include <cstdint>

#include "platform/errors.h"

namespace {

constexpr DWORD kErrorResourceTypeNotFound = 1813;
constexpr DWORD kErrorResourceLangNotFound = 1815;
constexpr DWORD kErrorMrMidNotFound = 317;

struct SystemText {
  DWORD code;
  const char16_t* text;
};

// The system's English texts of the error numbers this platform layer reports (Win32 and
// Winsock), each with the CR LF the system message table ends it with.
constexpr SystemText kSystemTexts[] = {
    {0, u"The operation completed successfully.\r\n"},
    {1, u"Incorrect function.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {4, u"The system cannot open the file.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough memory resources are available to process this command.\r\n"},
    {13, u"The data is invalid.\r\n"},
    {14, u"Not enough memory resources are available to complete this operation.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n"},
    {16, u"The directory cannot be removed.\r\n"},
    {17, u"The system cannot move the file to a different disk drive.\r\n"},
    {18, u"There are no more files.\r\n"},
    {19, u"The media is write protected.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {25, u"The drive cannot locate a specific area or track on the disk.\r\n"},
    {29, u"The system cannot write to the specified device.\r\n"},
    {30, u"The system cannot read from the specified device.\r\n"},
    {31, u"A device attached to the system is not functioning.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {33, u"The process cannot access the file because another process has locked a portion of "
         u"the file.\r\n"},
    {38, u"Reached the end of the file.\r\n"},
    {39, u"The disk is full.\r\n"},
    {50, u"The request is not supported.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {80, u"The file exists.\r\n"},
    {82, u"The directory or file cannot be created.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {109, u"The pipe has been ended.\r\n"},
    {111, u"The file name is too long.\r\n"},
    {112, u"There is not enough space on the disk.\r\n"},
    {120, u"This function is not supported on this system.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, u"The specified module could not be found.\r\n"},
    {127, u"The specified procedure could not be found.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {160, u"One or more arguments are not correct.\r\n"},
    {161, u"The specified path is invalid.\r\n"},
    {170, u"The requested resource is in use.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {193, u"%1 is not a valid Win32 application.\r\n"},
    {203, u"The system could not find the environment option that was entered.\r\n"},
    {206, u"The filename or extension is too long.\r\n"},
    {234, u"More data is available.\r\n"},
    {258, u"The wait operation timed out.\r\n"},
    {259, u"No more data is available.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {288, u"Attempt to release mutex not owned by caller.\r\n"},
    {298, u"Too many posts were made to a semaphore.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for "
          u"%2.\r\n"},
    {1004, u"Invalid flags.\r\n"},
    {1010, u"The configuration registry key is invalid.\r\n"},
    {1011, u"The configuration registry key could not be opened.\r\n"},
    {1012, u"The configuration registry key could not be read.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1168, u"Element not found.\r\n"},
    {1314, u"A required privilege is not held by the client.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n"},
    {1813, u"The specified resource type cannot be found in the image file.\r\n"},
    {1815, u"The specified resource language ID cannot be found in the image file.\r\n"},
    {1921, u"The name of the file cannot be resolved by the system.\r\n"},
    {10004, u"A blocking operation was interrupted by a call to WSACancelBlockingCall.\r\n"},
    {10009, u"The file handle supplied is not valid.\r\n"},
    {10013, u"An attempt was made to access a socket in a way forbidden by its access "
            u"permissions.\r\n"},
    {10014, u"The system detected an invalid pointer address in attempting to use a pointer "
            u"argument in a call.\r\n"},
    {10022, u"An invalid argument was supplied.\r\n"},
    {10024, u"Too many open sockets.\r\n"},
    {10035, u"A non-blocking socket operation could not be completed immediately.\r\n"},
    {10036, u"A blocking operation is currently executing.\r\n"},
    {10037, u"An operation was attempted on a non-blocking socket that already had an operation "
            u"in progress.\r\n"},
    {10038, u"An operation was attempted on something that is not a socket.\r\n"},
    {10040, u"A message sent on a datagram socket was larger than the internal message buffer "
            u"or some other network limit, or the buffer used to receive a datagram into was "
            u"smaller than the datagram itself.\r\n"},
    {10047, u"An address incompatible with the requested protocol was used.\r\n"},
    {10048, u"Only one usage of each socket address (protocol/network address/port) is normally "
            u"permitted.\r\n"},
    {10049, u"The requested address is not valid in its context.\r\n"},
    {10050, u"A socket operation encountered a dead network.\r\n"},
    {10051, u"A socket operation was attempted to an unreachable network.\r\n"},
    {10053, u"An established connection was aborted by the software in your host machine.\r\n"},
    {10054, u"An existing connection was forcibly closed by the remote host.\r\n"},
    {10055, u"An operation on a socket could not be performed because the system lacked "
            u"sufficient buffer space or because a queue was full.\r\n"},
    {10056, u"A connect request was made on an already connected socket.\r\n"},
    {10057, u"A request to send or receive data was disallowed because the socket is not "
            u"connected and (when sending on a datagram socket using a sendto call) no address "
            u"was supplied.\r\n"},
    {10058, u"A request to send or receive data was disallowed because the socket had already "
            u"been shut down in that direction with a previous shutdown call.\r\n"},
    {10060, u"A connection attempt failed because the connected party did not properly respond "
            u"after a period of time, or established connection failed because connected host "
            u"has failed to respond.\r\n"},
    {10061, u"No connection could be made because the target machine actively refused it.\r\n"},
    {10064, u"A socket operation failed because the destination host was down.\r\n"},
    {10065, u"A socket operation was attempted to an unreachable host.\r\n"},
    {10091, u"WSAStartup cannot function at this time because the underlying system it uses to "
            u"provide network services is currently unavailable.\r\n"},
    {10092, u"The Windows Sockets version requested is not supported.\r\n"},
    {10093, u"Either the application has not called WSAStartup, or WSAStartup failed.\r\n"},
    {11001, u"No such host is known.\r\n"},
    {11002, u"This is usually a temporary error during hostname resolution and means that the "
            u"local server did not receive a response from an authoritative server.\r\n"},
    {11004, u"The requested name is valid, but no data of the requested type was found.\r\n"},
};

const char16_t* FindSystemText(DWORD code) {
  for (const SystemText& row : kSystemTexts) {
    if (row.code == code) return row.text;
  }
  return nullptr;
}

bool IsEnglishOrDefault(DWORD languageId) {
  constexpr DWORD kLangEnglish = 0x09;
  constexpr DWORD kUserDefault = 0x0400;
  constexpr DWORD kSystemDefault = 0x0800;
  return languageId == 0 || languageId == kUserDefault || languageId == kSystemDefault ||
         (languageId & 0x3FF) == kLangEnglish;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                     LPWSTR buffer, DWORD nSize, va_list* arguments) {
  (void)source;
  (void)arguments;
  if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0 || (flags & FORMAT_MESSAGE_FROM_STRING) != 0 ||
      (flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0 || buffer == nullptr) {
    // Allocated buffers, message strings and expanded inserts are not needed by this system.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0) {
    SetLastError(kErrorResourceTypeNotFound);
    return 0;
  }
  if (!IsEnglishOrDefault(languageId)) {
    SetLastError(kErrorResourceLangNotFound);
    return 0;
  }
  const char16_t* text = FindSystemText(messageId);
  if (text == nullptr) {
    SetLastError(kErrorMrMidNotFound);
    return 0;
  }
  DWORD length = 0;
  while (text[length] != 0) ++length;
  if (length + 1 > nSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (DWORD i = 0; i <= length; ++i) buffer[i] = text[i];
  return length;
}
