// A host that links the engine library alone reaches the client library's public classes
// through it, the member renamed by the Windows headers included.
#include <gtest/gtest.h>

#include <string>

#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CStringVariant.h"

namespace {

using namespace vyrqrk;

TEST(QRKExports, TheClientLibrarysClassesAreCalledThroughTheEngineLibrary) {
  EXPECT_EQ(nullptr, CQRKFactory::GetQRKMain());
  CStringVariant text("ready");
  EXPECT_EQ(5, text.GetLength());
  // Without a main object the credentials stay invalid and every call returns its preset.
  CUserAuthentication credentials(CStringVariant("anna"), CStringVariant("secret"));
  EXPECT_FALSE(credentials.IsValid());
  EXPECT_TRUE(credentials.GetUserName().IsEmpty());
  try {
    throw CInvalidObjectException(25, 100, CStringVariant("trace\n"), 314, eQRK);
  } catch (const CVyrException& e) {
    EXPECT_EQ(314, e.GetErrorCode());
  }
}

}  // namespace
