// A conditional-set-properties failure reported by the bridge brings the remote map of the
// properties that failed to the caller; the exception and its copies hold it, and release it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "qrk/runtime/JavaExceptions.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using zembrix::refbridge::Steps;

// Lets a size call on a property map fail in a scripted way and checks what reaches the caller, as
// a thrown exception or, with exceptions off, as result and last error. Where the failure brings a
// remote list, the test seeds that list first, names its object id in the script and follows the
// id through the maps handed out. The bridge's reference count for the id shows who still holds
// the list. FlushReleases runs before a count is read, so that releases still waiting are
// included.
constexpr const char* kFailedClass =
    "net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
    "ConditionalSetPropertiesFailedException";
constexpr const char* kListClass = "net.vyr.Tolvex.connection.PropertyList";

class ConditionalSetProperties : public RemoteValueTest {
 protected:
  // The next size call fails with the bridge's list named by its object id (none for 0).
  void FailNextSize(std::int64_t objectId) {
    std::vector<std::string> extras;
    if (objectId != 0) extras.push_back("objectid=" + std::to_string(objectId));
    // The script is keyed by the method name and not by an object, so no other size call may come
    // between this and the call under test.
    s_bridge->Script("execmethod/size", Steps().Exception(kFailedClass, "conditions failed", extras));
  }
};

TEST_F(ConditionalSetProperties, TheExceptionCarriesTheFailedPropertiesToTheCaller) {
  const std::int64_t failedId = s_bridge->Seed(kListClass);
  CPropertyMap map;
  const CPropertyKey key(CStringVariant("state"));
  Exceptions(true);
  FailNextSize(failedId);
  try {
    map.GetSize();
    ADD_FAILURE() << "nothing thrown";
  } catch (const CConditionalSetPropertiesFailedException& e) {
    EXPECT_EQ(535, m_main->GetLastError());
    EXPECT_EQ(535, e.GetErrorCode());
    EXPECT_EQ(kFailedClass, Narrow(e.GetClassPath()));
    EXPECT_EQ("conditions failed", Narrow(e.GetErrorMessage()));
    CPropertyMap failed = e.GetProperties();
    EXPECT_EQ(failedId, ObjectIdOf(failed));
    // The value is written through one map and read through the map of a copied exception.
    // "locked" can only come back if both name the same remote list.
    failed.Add(key, CStringVariant("locked"));
    const CConditionalSetPropertiesFailedException copy(e);
    EXPECT_EQ("locked", Narrow(copy.GetProperties().GetString(key))) << "copies share the map";
    FlushReleases();
    // The exception, its copy and the map taken from it are all alive here, yet the bridge counts
    // a single reference.
    EXPECT_EQ(1, BridgeRefCount(failedId)) << "one reference for the exception and its maps";
  }
  // Leaving the handler has destroyed the map, the copy and the exception, so the last reference
  // can go now.
  FlushReleases();
  EXPECT_EQ(0, BridgeRefCount(failedId)) << "released with the exception";
}

TEST_F(ConditionalSetProperties, CaughtAsItsBaseTheExceptionKeepsItsMap) {
  const std::int64_t failedId = s_bridge->Seed(kListClass);
  CPropertyMap map;
  Exceptions(true);
  FailNextSize(failedId);
  try {
    map.GetSize();
    ADD_FAILURE() << "nothing thrown";
  } catch (const CCommandFailedException& e) {
    // The cast succeeds only if the object was thrown as its own class; catching by reference
    // keeps that class.
    const auto* failed = dynamic_cast<const CConditionalSetPropertiesFailedException*>(&e);
    ASSERT_NE(nullptr, failed);
    // This size call is answered normally, because the script was used up by the failing one. The
    // seeded list has no entries, hence 0.
    EXPECT_EQ(0, failed->GetProperties().GetSize());
  }
}

TEST_F(ConditionalSetProperties, WithExceptionsOffTheMapIsReleasedAtOnce) {
  const std::int64_t failedId = s_bridge->Seed(kListClass);
  CPropertyMap map;
  FailNextSize(failedId);
  // With exceptions off the failure shows as the result -1, and the code 535 has to be read from
  // the last error.
  EXPECT_EQ(-1, map.GetSize());
  EXPECT_EQ(535, m_main->GetLastError());
  FlushReleases();
  EXPECT_EQ(0, BridgeRefCount(failedId)) << "nothing is left on the bridge";
}

TEST_F(ConditionalSetProperties, WithoutAMapTheExceptionGivesANewEmptyMap) {
  CPropertyMap map;
  Exceptions(true);
  FailNextSize(0);
  try {
    map.GetSize();
    ADD_FAILURE() << "nothing thrown";
  } catch (const CConditionalSetPropertiesFailedException& e) {
    CPropertyMap empty = e.GetProperties();
    EXPECT_TRUE(empty.IsValid());
    // The new map has an object id of its own, so it is not the map whose size call failed.
    EXPECT_NE(ObjectIdOf(map), ObjectIdOf(empty));
    EXPECT_TRUE(empty.IsEmpty());
  }
}

}  // namespace
}  // namespace vyrqrk::testing
