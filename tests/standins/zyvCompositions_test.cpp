// The media-engine stand-in's compositions: mob id texts, dependencies, mixdown mobs,
// restriction descriptors, the lists of the core library, and what a transcode leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standins/CKvList.h"
#include "standins/zyvCompositions.h"

namespace {

class CompositionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ZyvResetCompositions(); }
  void TearDown() override { ZyvResetCompositions(); }
};

TEST_F(CompositionsTest, MobIdTextIsEightGroupsOfHexDigits) {
  AMobID id;
  for (int i = 0; i < 32; ++i) id.bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  char text[256];
  MakeAAFMobIDStr(id, text, sizeof text);
  EXPECT_STREQ("01080f16.1d242b32.3940474e.555c636a.71787f86.8d949ba2.a9b0b7be.c5ccd3da", text);
  AMobID back;
  ASSERT_TRUE(ParseAAFMobIDStr(text, &back));
  EXPECT_EQ(0, std::memcmp(id.bytes, back.bytes, sizeof id.bytes));
  char small[9];
  MakeAAFMobIDStr(id, small, sizeof small);
  EXPECT_STREQ("01080f16", small);
  for (const char* bad : {"", "01080f16", "01080f16-1d242b32.3940474e.555c636a.71787f86.8d949ba2.a9b0b7be.c5ccd3da",
                          "0108xf16.1d242b32.3940474e.555c636a.71787f86.8d949ba2.a9b0b7be.c5ccd3da"}) {
    EXPECT_FALSE(ParseAAFMobIDStr(bad, nullptr)) << bad;
  }
}

TEST_F(CompositionsTest, DependenciesAreCollectedOnceEachThroughEveryLevel) {
  AComposition* result = ZyvCreateComposition("result", kZyvAppCodeMadeByApplication, AMobID{});
  AComposition* master = ZyvCreateComposition("master", kZyvAppCodeSourceMaster, AMobID{});
  AComposition* other = ZyvCreateComposition("other", kZyvAppCodeSourceMaster, AMobID{});
  AMediaFile* media = ZyvCreateMediaFile();
  ZyvAddDependency(result, master);
  ZyvAddDependency(result, other);
  ZyvAddDependency(master, media);
  ZyvAddDependency(other, media);
  CKvList* list = CKvList::New();
  EXPECT_EQ(1, CKvList::LiveCount());
  AccumMobDependencies(result, list, false, false);
  ASSERT_EQ(3, list->Count());
  EXPECT_TRUE(list->Contains(master));
  EXPECT_TRUE(list->Contains(other));
  EXPECT_TRUE(list->Contains(media));
  EXPECT_EQ(nullptr, list->At(3));
  CKvList::Delete(list);
  EXPECT_EQ(0, CKvList::LiveCount());
  EXPECT_EQ(std::vector<std::string>{"AccumMobDependencies result"}, ZyvGetCompositionCalls());
}

TEST_F(CompositionsTest, MixdownMobsAreReportedWithTheirCount) {
  AComposition* composition = ZyvCreateComposition("dual", 1, AMobID{});
  AComposition* left = ZyvCreateComposition("left", 1, AMobID{});
  AComposition* right = ZyvCreateComposition("right", 1, AMobID{});
  AComposition* first = left;
  AComposition* second = right;
  EXPECT_EQ(0, KvGhMobMan::GetSSMixdownMobs(composition, &first, &second));
  EXPECT_EQ(nullptr, first);
  EXPECT_EQ(nullptr, second);
  ZyvSetMixdownMobs(composition, left, right);
  EXPECT_EQ(2, KvGhMobMan::GetSSMixdownMobs(composition, &first, &second));
  EXPECT_EQ(left, first);
  EXPECT_EQ(right, second);
}

TEST_F(CompositionsTest, RestrictionsComeWithTheirReferences) {
  AComposition* master = ZyvCreateComposition("master", kZyvAppCodeSourceMaster, AMobID{});
  DRMDescriptor::Fields fields;
  fields.id = "R1";
  fields.deleted = true;
  fields.modDate = 1767225600000LL;
  fields.offset = 10;
  fields.length = 40;
  fields.text = "Europe only";
  DRMDescriptor* made = ZyvAddRestriction(master, fields, 5, 20, 30);
  std::vector<DRMDescriptorRefItem> references;
  EXPECT_EQ(1, DRMDescriptor::GetUniqueReferenced(master, references, false, true));
  ASSERT_EQ(1u, references.size());
  const DRMDescriptorRefItem& reference = references[0];
  EXPECT_EQ(made, reference.GetDescriptor());
  EXPECT_EQ(5, reference.GetCompOffset());
  EXPECT_EQ(20, reference.GetCompLen());
  EXPECT_EQ(30, reference.GetSrcOffset());
  EXPECT_EQ("R1", made->GetID());
  EXPECT_TRUE(made->GetDeleted());
  EXPECT_EQ(1767225600000LL, made->GetModDate());
  EXPECT_EQ(10, made->GetOffset());
  EXPECT_EQ(40, made->GetLength());
  EXPECT_EQ("Europe only", made->GetText());
  AComposition* bare = ZyvCreateComposition("bare", kZyvAppCodeSourceMaster, AMobID{});
  EXPECT_EQ(0, DRMDescriptor::GetUniqueReferenced(bare, references, false, true));
}

}  // namespace
