// Built under AddressSanitizer only: reads an HPP array body and never releases it. The leak
// checker must report it; a run in which it does not has leak detection off, and then no client
// library test would catch a body that is never freed.
#include <cstdint>
#include <cstdio>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "qrk/bridge/CHPPVariantObjects.h"

int main() {
  // Count 1, then "java.lang.Integer" 5.
  std::uint8_t bytes[] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x11, 'j', 'a', 'v', 'a', '.', 'l', 'a',
                          'n', 'g', '.', 'I', 'n', 't', 'e', 'g', 'e', 'r', 0x00, 0x00, 0x00,
                          0x05};
  Vyr::CVyrInputStreamMemory memory(bytes, static_cast<int>(sizeof bytes));
  Vyr::CVyrDataInputStream in(&memory);
  vyrqrk::CVariantArrayInternal* body = vyrqrk::hpp::ReadArrayBody(in);
  std::printf("array body read at %p, not released\n", static_cast<void*>(body));
  body = nullptr;
  return 0;
}
