// Reads bridge answers from arbitrary bytes: the receive loop of a method call (with a listener
// registered for callbacks), of a value command and of "connect", or one of the HPP bodies alone.
// The first byte picks the reader. Every failure must be an internal exception of the client
// library; anything else, a crash, a leak or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/CVyrTPJObjectInfoArray.h"
#include "qrk/bridge/HPPWire.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrJniEventListener.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace {

using namespace vyrqrk;

enum Mode : std::uint8_t { kMethod, kValue, kConnect, kHppBodies, kModeCount };

// Answers every callback with the event id it was given, so both answer kinds occur.
class EchoListener : public CVyrJniEventListener {
 public:
  EchoListener(CVyrRefManager* refManager, std::int64_t id)
      : CVyrJniEventListener(refManager, CJObjectPtr(id, 7, 0)) {}
  std::int32_t OnOperationProgress(jobject* event, CVyrConnection*) override {
    return static_cast<std::int32_t>(event->GetObjectId());
  }
};

void ReadAnswers(Mode mode, const std::uint8_t* data, std::size_t size) {
  Vyr::CVyrTPMemoryPipe toBridge;
  Vyr::CVyrTPMemoryPipe fromBridge;
  fromBridge.Append(data, size);
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  refManager->SetSessionId(7);
  new EchoListener(refManager, 1);
  {
    CVyrConnection connection(
        refManager, 1, std::make_unique<Vyr::CVyrTPMemoryConnection>(&toBridge, &fromBridge));
    // Nested calls of a callback read on through the same bytes until they run out.
    for (int call = 0; call < 4 && fromBridge.Available() > 0; ++call) {
      try {
        CJQRKResultPtr result;
        if (mode == kMethod) {
          result = CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&connection);
          char letters[] = {'J', 'T', 'L', 'A', 'D', 'Z'};
          for (char letter : letters) {
            try {
              CStringVariant text;
              CJObjectPtr handle;
              CINT64Array* array = nullptr;
              std::int64_t number = 0;
              double real = 0;
              void* out = letter == 'T' ? static_cast<void*>(&text)
                          : letter == 'L' ? static_cast<void*>(&handle)
                          : letter == 'A' ? static_cast<void*>(&array)
                          : letter == 'D' ? static_cast<void*>(&real)
                                          : static_cast<void*>(&number);
              connection.ConvertResult(letter, static_cast<const CJQRKResult_Value*>(result.get()),
                                       out);
              delete array;
            } catch (const CVyrInternalExceptionBase&) {
            }
          }
        } else if (mode == kValue) {
          result = CJQRKCommand_GetSession().Execute(&connection);
        } else {
          result = CJQRKCommand_Connect().Execute(&connection);
        }
      } catch (const CVyrInternalExceptionBase&) {
        break;
      }
    }
  }
  refManager->Release();
}

void ReadBodies(const std::uint8_t* data, std::size_t size) {
  Vyr::CVyrInputStreamMemory memory(data, static_cast<int>(size));
  Vyr::CVyrDataInputStream in(&memory);
  try {
    CINT64Array array;
    array.TypeDeserialize(in, false);
    CVyrTPJObjectInfoArray list;
    list.TypeDeserialize(in, false);
    (void)hpp::ReadString(in);
    (void)hpp::ReadObjectHandle(in);
  } catch (const Vyr::CVyrException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  RegisterBridgePrototypes();
  const auto mode = static_cast<Mode>(data[0] % kModeCount);
  if (mode == kHppBodies) {
    ReadBodies(data + 1, size - 1);
  } else {
    ReadAnswers(mode, data + 1, size - 1);
  }
  return 0;
}
