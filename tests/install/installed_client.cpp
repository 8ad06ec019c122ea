// A client built against the installed headers only: the native host's contract and the client
// library's classes compile on their own, and the engine library they link to answers.
#include <cstdio>
#include <cstring>

#include "engine/ZembrixAPI.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/proxies/QRKConstants.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/values/CStringVariant.h"

int main() {
  ZembrixAPI* job = KvCreateAPI();
  if (job == nullptr) return 1;
  char version[kZembrixBufferSize] = {};
  job->GetAPIVersion(version);
  KvDeleteAPI(job);
  // No main object: a proxy stays invalid and nothing needs a bridge.
  vyrqrk::CServerNode server;
  vyrqrk::CStringVariant guest(vyrqrk::kGuestUserName);
  const char* text = guest.GetBufferUTF8(nullptr);
  std::printf("api %s guest %s main %s valid %d\n", version, text,
              vyrqrk::CQRKFactory::GetQRKMain() == nullptr ? "none" : "some",
              server.IsValid() ? 1 : 0);
  return std::strcmp(text, "_VYR_INTERNAL_GUEST_USER_") == 0 && !server.IsValid() ? 0 : 1;
}
