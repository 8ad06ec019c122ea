#include "qrk/bridge/BridgeProtocol.h"

namespace vyrqrk {
namespace bridge {

const char* const kOpCodes[static_cast<int>(OpCode::kCount)] = {
    "ack",        "addref",     "cmdlistener", "connect",    "debug",        "execmethod",
    "execstatic", "execstream", "execstatst",  "getfield",   "getsession",   "getstatic",
    "instanceof", "newobject",  "notification", "register",  "release",      "respexcep",
    "respvalue",  "setfield",   "setstatic",   "shutdown",   "unregister"};

const char* const kParams[static_cast<int>(Param::kCount)] = {
    "classname",  "realname",   "datalength", "eventid",    "fieldname", "instanceof",
    "listenerid", "localmsg",   "message",    "methodid",   "methodname", "newsesid",
    "objectid",   "projectid",  "protmajorv", "protminorv", "request",   "result",
    "resulttype", "sessionid",  "signature",  "stacktrace", "success",   "timeout",
    "socketonly", "value",      "brelease",   "glastsesid", "arg1",      "arg2",
    "arg3",       "arg4",       "arg5",       "arg6",       "arg7",      "arg8",
    "arg9",       "arg10"};

const char* ArgName(std::int32_t oneBasedIndex) {
  if (oneBasedIndex < 1 || oneBasedIndex > 10) return nullptr;
  return kParams[static_cast<int>(Param::kArg1) + oneBasedIndex - 1];
}

}  // namespace bridge
}  // namespace vyrqrk
