// The bridge command vocabulary in one place: op codes, parameter names, packet class ids and the
// class ids of the value objects that ride in parameters. Both ends of the bridge speak exactly
// these values.
#pragma once

#include <cstdint>

namespace vyrqrk {
namespace bridge {

// Op codes, in table order. The TP name field keeps ten bytes, so "notification" leaves as
// "notificati" and "cmdlistener" as "cmdlistene".
enum class OpCode : std::int32_t {
  kAck,
  kAddRef,
  kCmdListener,
  kConnect,
  kDebug,
  kExecMethod,
  kExecStatic,
  kExecStream,
  kExecStaticStream,  // in the table; no command sends it
  kGetField,
  kGetSession,
  kGetStatic,
  kInstanceOf,
  kNewObject,
  kNotification,
  kRegister,
  kRelease,
  kRespExcep,
  kRespValue,
  kSetField,
  kSetStatic,
  kShutdown,
  kUnregister,
  kCount
};
extern const char* const kOpCodes[static_cast<int>(OpCode::kCount)];
inline const char* OpCodeText(OpCode op) { return kOpCodes[static_cast<int>(op)]; }
// The stream base's own op code, outside the table.
constexpr const char* kOpCodeExecStreamBase = "execstreambase";

// Parameter names, in table order; "arg1" to "arg10" close it.
enum class Param : std::int32_t {
  kClassName,
  kRealName,
  kDataLength,
  kEventId,
  kFieldName,
  kInstanceOf,
  kListenerId,
  kLocalMsg,
  kMessage,
  kMethodId,
  kMethodName,
  kNewSesId,
  kObjectId,
  kProjectId,
  kProtMajorV,
  kProtMinorV,
  kRequest,
  kResult,
  kResultType,
  kSessionId,
  kSignature,
  kStackTrace,
  kSuccess,
  kTimeout,
  kSocketOnly,
  kValue,
  kBRelease,
  kGLastSesId,
  kArg1,
  kCount = kArg1 + 10
};
extern const char* const kParams[static_cast<int>(Param::kCount)];
inline const char* ParamText(Param p) { return kParams[static_cast<int>(p)]; }
// Call arguments travel under "arg1" to "arg9"; "arg10" is named but never sent.
constexpr std::int32_t kMaxCallArguments = 9;
// "arg<n>" for n from 1 to 10.
const char* ArgName(std::int32_t oneBasedIndex);

// Packet class ids.
constexpr std::uint64_t kClassIdConnectPacket = 0xCEC6E6EDFA804915ULL;
constexpr std::uint64_t kClassIdNotificationPacket = 0x20D98D535A114A35ULL;
constexpr std::uint64_t kClassIdExceptionPacket = 0xCDA1BF9EFF9549BCULL;
constexpr std::uint64_t kClassIdResponsePacket = 0x709BDDD39E6E4E54ULL;
constexpr std::uint64_t kClassIdShutdownPacket = 0x571DF32D9E194D2CULL;
constexpr std::uint64_t kClassIdValuePacket = 0xC2FA5EF99D4E4B65ULL;
constexpr std::uint64_t kClassIdExceptionReplyPacket = 0x46E5F770F0974EBFULL;
constexpr std::uint64_t kClassIdValueReplyPacket = 0xA1F3343FEB004751ULL;

// Value objects carried in parameters.
constexpr std::uint64_t kClassIdHPPVariant = 0x529900A263D849C4ULL;
constexpr std::uint64_t kClassIdHPPVariantPair = 0xEF612BC4161D49FAULL;
constexpr std::uint64_t kClassIdHPPVariantArray = 0x81B2D55FBF8B4895ULL;
constexpr std::uint64_t kClassIdHPPVariantArrayOfVariantPairs = 0x30BF1F20A7A3450DULL;
constexpr std::uint64_t kClassIdINT64Array = 0x93B33891984846E4ULL;
constexpr std::uint64_t kClassIdJObjectInfoArray = 0xF08B268236524552ULL;

// Releases ride on an ordinary command once this many short of the bulk-release threshold.
constexpr std::int32_t kPiggyBackMargin = 20;

}  // namespace bridge
}  // namespace vyrqrk
