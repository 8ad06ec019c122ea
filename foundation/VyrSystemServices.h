// The operating-system services the foundation offers the layers above: starting a program,
// the environment, the computer name, the current directory, the thread id and sleeping.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

// Starts the program of command with the arguments appended after one blank each, unchanged:
// an argument may carry several words, and an empty one adds only its blank. A command with a
// blank and no double quote is put in double quotes. With wait, returns the program's exit
// code; without, returns 0 at once. "sCommand" for an empty command and "pArgs" for null args
// with a count raise CVyrInvalidArgumentException; a failed start raises CVyrWin32Exception.
std::uint32_t ExecuteProcess(const CVyrBSTR& command, const CVyrBSTR* args, std::int32_t count,
                             bool wait, bool hidden);
// The line ExecuteProcess starts; the same argument checks.
CVyrBSTR BuildCommandLine(const CVyrBSTR& command, const CVyrBSTR* args, std::int32_t count);

// The variable's value, or the empty text (never the null one) when it is not set.
CVyrBSTR GetEnv(const CVyrBSTR& name);
// CVyrWin32Exception when the system call fails.
CVyrBSTR GetLocalComputerName();
// The current directory, ending in a separator.
CVyrBSTR GetCurrentDir();
std::uint32_t GetThreadId();
void SleepMilliseconds(std::int32_t milliseconds);

}  // namespace Vyr
