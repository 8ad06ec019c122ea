#include "qrk/values/CFastArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

// An element that owns memory and points into itself: a byte copy would leave its pointer aimed
// at the freed old block, and a missing destructor run would leak.
class SelfReferring {
 public:
  static int live;
  explicit SelfReferring(int value = 0) : m_value(std::make_unique<int>(value)), m_self(this) {
    ++live;
  }
  SelfReferring(const SelfReferring& other)
      : m_value(std::make_unique<int>(*other.m_value)), m_self(this) {
    ++live;
  }
  SelfReferring& operator=(const SelfReferring& other) {
    *m_value = *other.m_value;
    return *this;
  }
  ~SelfReferring() { --live; }
  int Value() const { return m_self == this ? *m_value : -1; }

 private:
  std::unique_ptr<int> m_value;
  const SelfReferring* m_self;
};
int SelfReferring::live = 0;

TEST(CFastArray, GrowsByHalfTheCapacityRoundedUp) {
  CFastArray<int> array;
  EXPECT_EQ(array.GetCapacity(), 100);
  EXPECT_EQ(array.GetGrowBy(), -1);
  const std::vector<std::pair<int, int>> steps = {
      {100, 100}, {101, 150}, {150, 150}, {151, 225}, {226, 338}, {339, 507}, {508, 761}};
  int added = 0;
  for (const auto& [count, capacity] : steps) {
    while (added < count) array.Add(added++);
    EXPECT_EQ(array.GetCapacity(), capacity) << "after " << count << " elements";
  }
  for (int i = 0; i < added; ++i) ASSERT_EQ(array.Get(i), i);
}

TEST(CFastArray, PositiveGrowByIsUsedAsGiven) {
  CFastArray<int> array(2, 3);
  for (int i = 0; i < 3; ++i) array.Add(i);
  EXPECT_EQ(array.GetCapacity(), 5);
  array.Grow();
  EXPECT_EQ(array.GetCapacity(), 8);
  EXPECT_EQ(array.Get(2), 2);
}

TEST(CFastArray, GetChecksBothBounds) {
  CFastArray<int> array;
  array.Add(7);
  array.Add(8);
  EXPECT_EQ(array.Get(1), 8);
  for (int index : {-1, 2, 100}) {
    try {
      array.Get(index);
      ADD_FAILURE() << "index " << index;
    } catch (const CVyrInternalQRKException& e) {
      EXPECT_EQ(e.GetCode(), 324);
      EXPECT_EQ(std::u16string(e.GetLocation().GetText()),
                u"vyrqrk::CIndexOutOfBoundsException:\nCFastArray::Get()\n");
      EXPECT_EQ(WideOf(e.GetMessage()),
                u"The index to access an element of an array is out of bound.");
      EXPECT_EQ(WideOf(e.GetDescription()), WideOf(e.GetMessage()));
      EXPECT_EQ(e.GetConnectionId(), -100);
    }
  }
  const CFastArray<int>& constant = array;
  EXPECT_THROW(constant.Get(2), CVyrInternalQRKException);
}

TEST(CFastArray, RemoveAllKeepsTheStorage) {
  CFastArray<int> array;
  for (int i = 0; i < 101; ++i) array.Add(i);
  ASSERT_EQ(array.GetCapacity(), 150);
  array.RemoveAll();
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 150);
  for (int i = 0; i < 150; ++i) array.Add(i);
  EXPECT_EQ(array.GetCapacity(), 150);
  array.Add(150);
  EXPECT_EQ(array.GetCapacity(), 225);
  EXPECT_THROW(array.Get(151), CVyrInternalQRKException);
}

TEST(CFastArray, ElementsWithOwnershipSurviveGrowthAndAreDestroyed) {
  SelfReferring::live = 0;
  {
    CFastArray<SelfReferring> array;
    for (int i = 0; i < 400; ++i) array.Add(SelfReferring(i));
    EXPECT_EQ(SelfReferring::live, 400);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(array.Get(i).Value(), i);
    array.RemoveAll();
    EXPECT_EQ(SelfReferring::live, 0);
    for (int i = 0; i < 10; ++i) array.Add(SelfReferring(i));
  }
  EXPECT_EQ(SelfReferring::live, 0);
}

TEST(CFastArray, StringElementsSurviveGrowth) {
  CFastArray<CStringVariant> array;
  for (int i = 0; i < 160; ++i) array.Add(CStringVariant::FromInt64(i));
  for (int i = 0; i < 160; ++i) ASSERT_EQ(CStringVariant::ToInt64(array.Get(i)), i);
}

TEST(CFastArray, AddingAnElementOfTheSameArrayWhileItGrows) {
  CFastArray<CStringVariant> array;
  for (int i = 0; i < 100; ++i) array.Add(CStringVariant::FromInt64(i));
  ASSERT_EQ(array.GetCapacity(), array.GetCount());
  array.Add(array.Get(42));
  EXPECT_EQ(array.GetCapacity(), 150);
  EXPECT_EQ(WideOf(array.Get(100)), u"42");
  EXPECT_EQ(WideOf(array.Get(42)), u"42");

  CFastArray<SelfReferring> owners(1);
  owners.Add(SelfReferring(5));
  owners.Add(owners.Get(0));
  EXPECT_EQ(owners.Get(1).Value(), 5);
}

TEST(CFastArray, CopiesAreDeep) {
  CFastArray<CStringVariant> array;
  array.Add(CStringVariant("a"));
  CFastArray<CStringVariant> copy(array);
  copy.Get(0).SetUTF8("b");
  EXPECT_EQ(WideOf(array.Get(0)), u"a");
  array = copy;
  EXPECT_EQ(WideOf(array.Get(0)), u"b");
  EXPECT_EQ(array.GetCapacity(), 100);
}

}  // namespace
}  // namespace vyrqrk
