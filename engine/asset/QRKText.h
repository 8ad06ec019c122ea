// The engine's narrow texts (system code page) to and from the client library's strings, and the
// six-line form of a client-library failure in the engine log.
#pragma once

#include <string>
#include <vector>

namespace vyrqrk {
class CStringVariant;
class CVyrException;
}  // namespace vyrqrk

// Code-page bytes to the library's string and back.
vyrqrk::CStringVariant QRKText(const std::string& text);
std::string EngineText(const vyrqrk::CStringVariant& text);

// " +--> " and the throwing instance's or the error code's name.
std::string ThrowingInstanceName(int instance);
std::string ErrorCodeName(int code);

// The six lines that describe a client-library failure, in their order.
std::vector<std::string> ExceptionLines(const vyrqrk::CVyrException& failure);
