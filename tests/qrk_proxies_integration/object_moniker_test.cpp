// Object monikers against the reference bridge: made from nodes, with and without flags, turned
// into text and resolved back, made from their text, texts holding quotes and separators, the
// moniker of a deleted node, and monikers without a main object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class ObjectMonikers : public ProjectTest {};

TEST_F(ObjectMonikers, AMonikerOfANodeTurnsIntoTextAndResolvesBack) {
  const CNode media = Folder(Project("Monikers"), "media");
  const CNode clip = File(media, "clip.mxf");
  CObjectMoniker moniker(clip);
  ASSERT_TRUE(moniker.IsValid());
  const std::string text = Narrow(moniker.ToString());
  EXPECT_THAT(text, StartsWith("vyr://localhost/Monikers/media/clip.mxf#"));
  EXPECT_EQ(text, Narrow(moniker.toString()));

  CObjectMoniker parsed{CStringVariant(text.c_str())};
  const CNode resolved = parsed.Resolve();
  ASSERT_TRUE(const_cast<CNode&>(resolved).IsValid());
  EXPECT_EQ(ObjectIdOf(clip), ObjectIdOf(resolved)) << "the very node the bridge holds";
  EXPECT_EQ("clip.mxf", Text(resolved));
  EXPECT_EQ(0, LastError().GetErrorCode());

  CObjectMoniker flagged(clip, true, false, true);
  EXPECT_EQ(text + "?flags=101", Narrow(flagged.ToString()));
  EXPECT_EQ(ObjectIdOf(clip), ObjectIdOf(flagged.Resolve()));
}

TEST_F(ObjectMonikers, ResolveSendsItsArgumentsInOrderAndTheShortFormsFillThemIn) {
  const CNode node = File(Project("Arguments"), "a");
  CObjectMoniker moniker(node);
  const CUserAuthentication user(CStringVariant("ann"), CStringVariant("secret"));
  const int mark = Mark();
  moniker.Resolve(node, user, CStringVariant("hint"), true);
  moniker.Resolve();
  std::vector<std::vector<std::string>> calls;
  for (const auto& command : Since(mark)) {
    const auto* name = command.Find("methodname");
    if (name == nullptr || name->value != "resolveMoniker") continue;
    std::vector<std::string> values;
    for (const auto& param : command.params) values.push_back(param.type + ":" + param.value);
    calls.push_back(values);
  }
  ASSERT_EQ(2u, calls.size());
  const auto has = [](const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
  };
  EXPECT_TRUE(has(calls[0], "string:hint"));
  EXPECT_TRUE(has(calls[0], "bool:1") || has(calls[0], "int16:1"));
  EXPECT_TRUE(has(calls[1], "string:"));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(ObjectMonikers, TextsWithQuotesAndSeparatorsPassThroughUnchanged) {
  const CNode root = Project("Quoted \"p\"; x");
  const char* const names[] = {"say \"hi\"", "a;b=c", "back\\slash\\", "per%cent #1/2?",
                               "blank name", "\"", "-moniker=x\" \"-evil"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CNode node = File(root, name);
    CObjectMoniker moniker(node);
    const std::string text = Narrow(moniker.ToString());
    EXPECT_THAT(text, HasSubstr("#"));
    CObjectMoniker parsed{CStringVariant(text.c_str())};
    EXPECT_EQ(text, Narrow(parsed.ToString())) << "the client keeps the text as it is";
    EXPECT_EQ(ObjectIdOf(node), ObjectIdOf(parsed.Resolve()));
    EXPECT_EQ(name, Text(parsed.Resolve()));
  }
  // A text that names nothing is still a moniker; resolving it fails.
  const char* const strangers[] = {"", "\"", "vyr://localhost/Quoted \"p\"; x/none#999",
                                    "not a moniker; \"at all\""};
  for (const char* stranger : strangers) {
    SCOPED_TRACE(stranger);
    CObjectMoniker moniker{CStringVariant(stranger)};
    EXPECT_EQ(stranger, Narrow(moniker.ToString()));
    EXPECT_FALSE(moniker.Resolve().IsValid());
    EXPECT_EQ(539, LastError().GetErrorCode());
  }
}

TEST_F(ObjectMonikers, TheMonikerOfADeletedNodeKeepsItsTextAndResolvesToNothing) {
  const CNode root = Project("Deleted");
  const CNode node = File(root, "gone.mxf");
  CObjectMoniker before(node);
  const std::string text = Narrow(before.ToString());
  Delete(node);
  EXPECT_EQ(text, Narrow(before.ToString()));
  EXPECT_FALSE(before.Resolve().IsValid());
  EXPECT_EQ(539, LastError().GetErrorCode());
  EXPECT_THAT(Narrow(LastError().GetStackTrace()), HasSubstr("\tat CObjectMoniker::Resolve\n"));
  // Made after the deletion from the node the client still holds: the node has no place in the
  // tree any more, but its number is the same, and it resolves to nothing either.
  CObjectMoniker after(node);
  const std::string number = text.substr(text.rfind('#'));
  const std::string late = Narrow(after.ToString());
  EXPECT_EQ(number, late.substr(late.rfind('#')));
  EXPECT_FALSE(after.Resolve().IsValid());
  Exceptions(true);
  EXPECT_THROW(after.Resolve(), CMonikerNotFoundException);
}

TEST_F(ObjectMonikers, WithoutAMainObjectAMonikerHasNoRemoteObject) {
  const CNode node = File(Project("NoMain"), "a");
  StopMainObject();
  CObjectMoniker fromNode(node);
  CObjectMoniker fromText{CStringVariant("vyr://x")};
  EXPECT_FALSE(fromNode.IsValid());
  EXPECT_FALSE(fromText.IsValid());
}

}  // namespace
}  // namespace vyrqrk::testing
