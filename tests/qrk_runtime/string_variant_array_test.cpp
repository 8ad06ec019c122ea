/*
 * Checks how CStringVariantArray stores, grows, copies, swaps and orders its strings, reading
 * elements back as UTF-8. A bad index goes through CVyrExceptionHandler: by default the error is
 * recorded and an invalid string returned, and after EnableExceptions(true) it is thrown. The
 * fixture deletes the handler after each test, so neither that switch nor a recorded error reaches
 * the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CStringVariantArray.h"

namespace vyrqrk {
namespace {

CStringVariantArray Of(std::initializer_list<const char*> texts) {
  CStringVariantArray array;
  for (const char* text : texts) array.Add(CStringVariant(text));
  return array;
}

std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  return copy.GetBufferUTF8(&size);
}

class StringVariantArrayTest : public ::testing::Test {
 protected:
  void TearDown() override { CVyrExceptionHandler::DeleteInstance(); }
};

TEST_F(StringVariantArrayTest, AddsCopiesAndReadsThemByIndex) {
  CStringVariantArray array;
  EXPECT_EQ(array.GetSize(), 0);
  CStringVariant text("one");
  array.Add(text);
  // Changing the source after Add must not reach the stored element.
  text.SetUTF8("changed");
  array.Add(CStringVariant());  // an invalid string is an element too
  ASSERT_EQ(array.GetLength(), 2);
  EXPECT_EQ(Utf8(array.Get(0)), "one");
  EXPECT_EQ(Utf8(array[0]), "one");
  EXPECT_FALSE(array.Get(1).IsValid());

  // Clear leaves the array usable: the next Add starts again at index 0.
  array.Clear();
  EXPECT_EQ(array.GetSize(), 0);
  array.Add(CStringVariant("again"));
  EXPECT_EQ(Utf8(array.Get(0)), "again");
}

TEST_F(StringVariantArrayTest, GrowsPastItsFirstHundredKeepingEveryElement) {
  CStringVariantArray array;
  // Each element holds its own index as text, so one lost, doubled or moved while growing shows
  // up.
  for (int i = 0; i < 151; ++i) array.Add(CStringVariant(std::to_string(i).c_str()));
  ASSERT_EQ(array.GetSize(), 151);
  for (int i = 0; i < 151; ++i) EXPECT_EQ(Utf8(array.Get(i)), std::to_string(i)) << i;
}

TEST_F(StringVariantArrayTest, IndexErrorsBecomeTheThreadsLastError) {
  CStringVariantArray array = Of({"a", "b"});
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  // The nearest bad indexes on either side: one below the first element, and the size itself.
  for (int index : {-1, 2}) {
    // Cleared for each index, so the second round cannot pass on the error left by the first.
    handler->ClearLastException();
    const CStringVariant& result = array.Get(index);
    EXPECT_FALSE(result.IsValid()) << index;
    const CVyrException last = handler->GetLastException();
    EXPECT_EQ(last.GetErrorCode(), 324) << index;
    EXPECT_EQ(last.GetThrowingInstance(), eQRK);
    // The trace names CFastArray::Get() although the call was made on CStringVariantArray; text
    // and line breaks must match exactly.
    EXPECT_EQ(Utf8(last.GetStackTrace()),
              "vyrqrk::CIndexOutOfBoundsException:\nCFastArray::Get()\n");
    EXPECT_EQ(Utf8(last.GetErrorMessage()),
              "The index to access an element of an array is out of bound.");
  }

  handler->EnableExceptions(true);
  EXPECT_THROW(array.Get(2), CIndexOutOfBoundsException);
  EXPECT_THROW(array[-1], CIndexOutOfBoundsException);
  EXPECT_EQ(Utf8(array.Get(1)), "b");
}

TEST_F(StringVariantArrayTest, CopiesAreIndependent) {
  CStringVariantArray original = Of({"x", "y"});
  CStringVariantArray copy(original);
  copy.Add(CStringVariant("z"));
  EXPECT_EQ(original.GetSize(), 2);
  EXPECT_EQ(copy.GetSize(), 3);

  CStringVariantArray assigned;
  assigned = copy;
  // Self-assignment must not drop the elements before copying them; the comparison with copy below
  // would show it.
  assigned = assigned;
  EXPECT_EQ(assigned, copy);
  copy.Clear();
  EXPECT_EQ(assigned.GetSize(), 3);

  original.Swap(assigned);
  EXPECT_EQ(original.GetSize(), 3);
  EXPECT_EQ(assigned.GetSize(), 2);
  // Swapping with itself must leave all three elements in place.
  original.Swap(original);
  EXPECT_EQ(original.GetSize(), 3);
}

TEST_F(StringVariantArrayTest, ComparesByLengthFirstThenElementByElement) {
  struct Row {
    CStringVariantArray left;
    CStringVariantArray right;
    bool less, greater, equal;
  };
  CStringVariantArray wide;
  // Made from UTF-16 text, to show that equality goes by the characters and not by how the string
  // was supplied.
  wide.Add(CStringVariant(u"xyz"));
  // In the first row two elements sort before three although "z" is after "a"; in the second the
  // lengths match, so "y" against "x" decides.
  const Row rows[] = {
      {Of({"z", "z"}), Of({"a", "a", "a"}), true, false, false},
      {Of({"y", "x"}), Of({"x", "y"}), false, true, false},
      {Of({"a", "b"}), Of({"a", "c"}), true, false, false},
      {Of({"xyz"}), wide, false, false, true},
      {Of({}), Of({}), false, false, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.left < row.right, row.less);
    EXPECT_EQ(row.left > row.right, row.greater);
    EXPECT_EQ(row.left == row.right, row.equal);
    EXPECT_EQ(row.left != row.right, !row.equal);
    EXPECT_EQ(row.right < row.left, row.greater) << "mirror";
  }
  CStringVariantArray same = Of({"a"});
  EXPECT_FALSE(same < same);
  EXPECT_FALSE(same > same);
  EXPECT_TRUE(same == same);
}

}  // namespace
}  // namespace vyrqrk
