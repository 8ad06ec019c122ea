// The text side of the path model, without the file system: the factory, the two kinds, absolute
// paths and their normalisation, the long forms, UNC parts, names and parents, as one table.
#include <gtest/gtest.h>

#include <string>

#include "PathsTestSupport.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrFilePathWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"

namespace Vyr::testing {
namespace {

// Checks path texts mainly through a table of inputs and expected results. TableOfTextsInAndOut
// hands each Row to RunRow, which picks the call by the row's op, returns the resulting text and,
// where a path object results, reports its kind. Rows that must fail go the same way, with the
// expected text then compared to the exception's first argument. Separate tests cover the text
// predicates, very long names and objects made directly by the CVyrPathWin32 constructor. None of
// them needs a file to exist.
enum class Op {
  kCreate,     // CreatePath without probing; out is the text, kind the object's kind
  kDirectory,  // CVyrDirectoryPathWin32 constructor
  kFile,       // CVyrFilePathWin32 constructor
  kAbsolute,   // MakeAbsolute against base
  kLong,       // MakeLongPath
  kStrip,      // StripLongPath
  kName,       // GetName of CreatePath(in)
  kParent,     // GetParent of CreatePath(in)
  kServer,     // UNC parts of the text stored as written
  kShare,
  kShareRoot,
};

// kAny in a row means that the kind is not compared. It is also the start value, which RunRow
// leaves in place for the operations that return plain text.
enum class Kind { kAny, kDir, kFile };
// Two kinds of failure are needed because blank and empty texts fail differently: CreatePath
// refuses an empty text as an invalid path, but three spaces raise an argument exception that
// names nIndex.
enum class Fails { kNo, kInvalidPath, kInvalidArgument };

// The rows fill these fields by position, so a row that sets base must also spell out kind and
// fails, even where fails is kNo.
struct Row {
  Op op;
  const char16_t* in;
  const char16_t* out;  // expected text; for a failure, the exception's first argument
  Kind kind = Kind::kAny;
  Fails fails = Fails::kNo;
  // Used by kAbsolute alone. Null passes no base to MakeAbsolute, which suits rows whose text
  // already carries its own root.
  const char16_t* base = nullptr;
};

const Row kRows[] = {
    // The factory trims, turns '/' into '\' and decides the kind by the last character.
    {Op::kCreate, u"  C:/temp/  ", u"C:\\temp\\", Kind::kDir},
    {Op::kCreate, u"C:", u"C:\\", Kind::kDir},
    {Op::kCreate, u"C:\\temp\\x.txt", u"C:\\temp\\x.txt", Kind::kFile},
    {Op::kCreate, u"\t\\\\srv\\share\\ \r\n", u"\\\\srv\\share\\", Kind::kDir},
    {Op::kCreate, u"\\\\srv\\share", u"\\\\srv\\share", Kind::kFile},
    {Op::kCreate, u"rel/dir/", u"rel\\dir\\", Kind::kDir},
    {Op::kCreate, u"", u"", Kind::kAny, Fails::kInvalidPath},
    {Op::kCreate, u"   ", u"nIndex", Kind::kAny, Fails::kInvalidArgument},
    // The constructors neither trim nor convert.
    {Op::kDirectory, u"C:\\x", u"C:\\x\\", Kind::kDir},
    {Op::kDirectory, u"C:\\x\\", u"C:\\x\\", Kind::kDir},
    {Op::kDirectory, u"C:/x/", u"C:/x/\\", Kind::kDir},
    {Op::kDirectory, u"", u"", Kind::kAny, Fails::kInvalidPath},
    {Op::kFile, u"C:\\x", u"C:\\x", Kind::kFile},
    {Op::kFile, u"C:\\x\\", u"C:\\x\\", Kind::kAny, Fails::kInvalidPath},
    {Op::kFile, u"C:", u"C:", Kind::kAny, Fails::kInvalidPath},
    {Op::kFile, u"", u"", Kind::kAny, Fails::kInvalidPath},
    // Absolute paths: relative texts join the base; "\..\" and "\.\" steps go.
    {Op::kAbsolute, u"..\\x", u"C:\\a\\x", Kind::kFile, Fails::kNo, u"C:\\a\\b\\"},
    {Op::kAbsolute, u"x\\y\\", u"C:\\w\\x\\y\\", Kind::kDir, Fails::kNo, u"C:\\w\\"},
    {Op::kAbsolute, u"", u"C:\\w\\", Kind::kDir, Fails::kNo, u"C:\\w\\"},
    {Op::kAbsolute, u"\\x", u"D:\\x", Kind::kFile, Fails::kNo, u"D:\\w\\"},
    {Op::kAbsolute, u"\\x", u"\\\\srv\\share\\x", Kind::kFile, Fails::kNo, u"\\\\srv\\share\\d\\"},
    {Op::kAbsolute, u"\\x", u"\\\\?\\C:\\x", Kind::kFile, Fails::kNo, u"\\\\?\\C:\\w\\"},
    {Op::kAbsolute, u"\\x", u"\\\\?\\UNC\\srv\\sh\\x", Kind::kFile, Fails::kNo,
     u"\\\\?\\UNC\\srv\\sh\\w\\"},
    {Op::kAbsolute, u"C:\\a\\b\\..\\c", u"C:\\a\\c", Kind::kFile},
    {Op::kAbsolute, u"C:\\a\\b\\..\\..\\c\\", u"C:\\c\\", Kind::kDir},
    {Op::kAbsolute, u"C:\\a\\.\\.\\b", u"C:\\a\\b", Kind::kFile},
    {Op::kAbsolute, u"C:\\a\\.\\..\\b", u"C:\\b", Kind::kFile},
    {Op::kAbsolute, u"C:\\a\\..", u"C:\\a\\..", Kind::kFile},
    {Op::kAbsolute, u"C:\\a\\.", u"C:\\a\\.", Kind::kFile},
    {Op::kAbsolute, u"C:/a/../b", u"C:\\a\\..\\b", Kind::kFile},
    {Op::kAbsolute, u"C:\\..\\x", u"C:\\..\\x", Kind::kAny, Fails::kInvalidPath},
    {Op::kAbsolute, u"C:\\a\\..\\..\\x", u"C:\\a\\..\\..\\x", Kind::kAny, Fails::kInvalidPath},
    {Op::kAbsolute, u"\\\\srv\\share\\a\\..\\b", u"\\\\srv\\share\\b", Kind::kFile},
    // No step climbs above the server and share of a UNC path, long forms included.
    {Op::kAbsolute, u"\\\\srv\\..\\x", u"\\\\srv\\..\\x", Kind::kAny, Fails::kInvalidPath},
    {Op::kAbsolute, u"\\\\srv\\share\\..\\x", u"\\\\srv\\share\\..\\x", Kind::kAny,
     Fails::kInvalidPath},
    {Op::kAbsolute, u"\\\\srv\\\\..\\x", u"\\\\srv\\\\..\\x", Kind::kAny, Fails::kInvalidPath},
    {Op::kAbsolute, u"\\\\?\\C:\\a\\..\\b", u"\\\\?\\C:\\b", Kind::kFile},
    {Op::kAbsolute, u"\\\\?\\C:\\..\\b", u"\\\\?\\C:\\..\\b", Kind::kAny, Fails::kInvalidPath},
    {Op::kAbsolute, u"\\\\?\\UNC\\srv\\sh\\..\\x", u"\\\\?\\UNC\\srv\\sh\\..\\x", Kind::kAny,
     Fails::kInvalidPath},
    {Op::kAbsolute, u"..\\..\\x", u"..\\..\\x", Kind::kAny, Fails::kInvalidPath, u"C:\\a\\"},
    // Long forms.
    {Op::kLong, u"\\\\srv\\sh\\f", u"\\\\?\\UNC\\srv\\sh\\f", Kind::kFile},
    {Op::kLong, u"C:\\a\\..\\b", u"\\\\?\\C:\\a\\..\\b", Kind::kFile},
    {Op::kLong, u"\\\\?\\C:\\x\\", u"\\\\?\\C:\\x\\", Kind::kDir},
    {Op::kLong, u"C:name", u"\\\\?\\C:name", Kind::kFile},
    {Op::kLong, u"C:", u"\\\\?\\C:\\", Kind::kDir},
    {Op::kStrip, u"\\\\?\\UNC\\srv\\sh\\f", u"\\\\srv\\sh\\f", Kind::kFile},
    {Op::kStrip, u"\\\\?\\unc\\srv\\sh", u"\\\\srv\\sh", Kind::kFile},
    {Op::kStrip, u"\\\\?\\C:\\x", u"C:\\x", Kind::kFile},
    {Op::kStrip, u"C:\\x", u"C:\\x", Kind::kFile},
    // Names and parents.
    {Op::kName, u"C:\\", u"C:\\"},
    {Op::kName, u"C:\\a\\b\\", u"b"},
    {Op::kName, u"\\\\srv\\share\\", u"share"},
    {Op::kName, u"C:\\a\\b.txt", u"b.txt"},
    {Op::kName, u"C:b.txt", u"b.txt"},
    {Op::kName, u"b.txt", u"b.txt"},
    {Op::kParent, u"C:\\a\\b.txt", u"C:\\a\\", Kind::kDir},
    {Op::kParent, u"C:\\a\\b\\", u"C:\\a\\", Kind::kDir},
    {Op::kParent, u"\\\\srv\\share\\", u"\\\\srv\\", Kind::kDir},
    {Op::kParent, u"C:\\", u"C:\\", Kind::kAny, Fails::kInvalidPath},
    {Op::kParent, u"b.txt", u"b.txt", Kind::kAny, Fails::kInvalidPath},
    // Parts of a UNC path.
    {Op::kServer, u"\\\\srv\\share", u"srv"},
    {Op::kShare, u"\\\\srv\\share", u"share"},
    {Op::kShareRoot, u"\\\\srv\\share", u"\\\\srv\\share"},
    {Op::kShareRoot, u"\\\\srv\\share\\dir\\f.txt", u"\\\\srv\\share"},
    {Op::kShare, u"\\\\srv\\share\\dir\\f.txt", u"share"},
    {Op::kServer, u"\\\\srv", u"srv"},
    {Op::kShare, u"\\\\srv", u""},
    {Op::kShareRoot, u"\\\\srv", u""},
    {Op::kServer, u"\\\\srv/x", u"srv"},
    {Op::kShare, u"\\\\srv/x", u""},
    {Op::kServer, u"C:\\x", u""},
    {Op::kShare, u"C:\\x", u""},
    {Op::kShareRoot, u"C:\\x", u""},
};

// Runs one row; the resulting text, with the kind of a resulting path object.
std::u16string RunRow(const Row& row, Kind* kind) {
  const CVyrBSTR in = Bstr(std::u16string(row.in));
  CVyrNewPointer<CVyrPathBase> path;
  switch (row.op) {
    case Op::kCreate:
      // With false the file system is not asked, so the text alone decides the kind: \\srv\share
      // is a file, and the same text with a trailing separator is a directory.
      path.Reset(CVyrPathWin32::CreatePath(in, false));
      break;
    case Op::kDirectory:
      // The constructor adds a backslash unless the text already ends in one. A slash does not
      // count, so C:/x/ gains a backslash after its last slash.
      path.Reset(new CVyrDirectoryPathWin32(in));
      break;
    case Op::kFile:
      // A file path may not end in a separator or be a bare drive; C:\x passes, while C: is
      // refused as an invalid path.
      path.Reset(new CVyrFilePathWin32(in));
      break;
    case Op::kAbsolute: {
      CVyrNewPointer<CVyrPathBase> base;
      if (row.base != nullptr) base.Reset(new CVyrDirectoryPathWin32(CVyrBSTR(row.base)));
      path.Reset(CVyrPathWin32::MakeAbsolute(in, base.Get()));
      break;
    }
    case Op::kLong:
      path.Reset(CVyrPathWin32::MakeLongPath(in));
      break;
    case Op::kStrip:
      path.Reset(CVyrPathWin32::StripLongPath(in));
      break;
    case Op::kName: {
      CVyrNewPointer<CVyrPathBase> object(CVyrPathWin32::CreatePath(in, false));
      return Units(object->GetName());
    }
    case Op::kParent: {
      CVyrNewPointer<CVyrPathBase> object(CVyrPathWin32::CreatePath(in, false));
      path.Reset(object->GetParent());
      break;
    }
    case Op::kServer:
      // The constructor is used instead of CreatePath because it keeps slashes. In \\srv/x the
      // slash ends the server name, giving srv, but does not start a share, so the share is empty.
      return Units(CVyrPathWin32(in, false).GetServerName());
    case Op::kShare:
      return Units(CVyrPathWin32(in, false).GetShareName());
    case Op::kShareRoot:
      return Units(CVyrPathWin32(in, false).GetShareRoot());
  }
  // Exactly one of the two answers must be true; both true or both false would compare equal and
  // fail.
  EXPECT_NE(path->IsDirectory(), path->IsFile());
  *kind = path->IsDirectory() ? Kind::kDir : Kind::kFile;
  return Units(path->GetPath());
}

std::string Describe(const Row& row) {
  std::string text;
  // The cast keeps the low part of each unit, which is enough for the trace because the texts in
  // the table are plain ASCII.
  for (const char16_t* c = row.in; *c != 0; ++c) text += static_cast<char>(*c);
  return "op " + std::to_string(static_cast<int>(row.op)) + " of '" + text + "'";
}

TEST(PathText, TableOfTextsInAndOut) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(Describe(row));
    Kind kind = Kind::kAny;
    switch (row.fails) {
      case Fails::kNo: {
        // RunRow returns a string object, so the comparison with the pointer in out is by content.
        EXPECT_EQ(RunRow(row, &kind), row.out);
        if (row.kind != Kind::kAny) {
          EXPECT_EQ(kind, row.kind);
        }
        break;
      }
      case Fails::kInvalidPath:
        try {
          // An exception of another type passes this handler and ends the whole test, so the rows
          // after it are not run.
          RunRow(row, &kind);
          ADD_FAILURE() << "no exception";
        } catch (const CVyrInvalidPathException& e) {
          EXPECT_EQ(e.GetCode(), VYR_E_INVALID_PATH);
          EXPECT_EQ(FirstArg(e), row.out);
        }
        break;
      case Fails::kInvalidArgument:
        try {
          RunRow(row, &kind);
          ADD_FAILURE() << "no exception";
        } catch (const CVyrInvalidArgumentException& e) {
          EXPECT_EQ(FirstArg(e), row.out);
        }
        break;
    }
  }
}

TEST(PathText, TextTestsLookOnlyAtTheFirstCharacters) {
  struct {
    const char16_t* text;
    bool drive, unc, isLong;
  } const rows[] = {
      {u"C:", true, false, false},      {u"C", false, false, false},
      {u"?:x", true, false, false},     {u"", false, false, false},
      {u"\\\\srv", false, true, false}, {u"\\\\?\\C:\\", false, true, true},
      {u"\\\\?", false, true, false},   {u"\\\\.\\x", false, true, false},
      {u"\\x", false, false, false},    {u"//srv", false, false, false},
  };
  // A drive is recognised by the colon in second place, whatever comes before it, so ?:x counts. A
  // long text is also a UNC text, since it starts with two backslashes, but \\? without the
  // closing backslash is not long. Forward slashes are not accepted in their place.
  for (const auto& row : rows) {
    const CVyrBSTR text(row.text);
    SCOPED_TRACE(std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text)));
    EXPECT_EQ(CVyrPathWin32::HasDriveLetter(text), row.drive);
    EXPECT_EQ(CVyrPathWin32::IsUncText(text), row.unc);
    EXPECT_EQ(CVyrPathWin32::IsLongPathText(text), row.isLong);
  }
}

TEST(PathText, NamesAreNotCutToAFixedLength) {
  // The stem of 300 characters and the extension of 281 with its dot are each longer than
  // MAX_PATH, 260, so a buffer of that size for either part would show as a shortened name.
  const std::u16string stem(300, u'n');
  const std::u16string extension = u"." + std::u16string(280, u'e');
  CVyrNewPointer<CVyrPathBase> path(
      CVyrPathWin32::CreatePath(Bstr(u"C:\\dir\\" + stem + extension), false));
  EXPECT_EQ(Units(path->GetName()), stem + extension);
  CVyrNewPointer<CVyrPathBase> directory(
      CVyrPathWin32::CreatePath(Bstr(u"C:\\" + stem + u"\\"), false));
  EXPECT_EQ(Units(directory->GetName()), stem);
}

TEST(PathText, SeparatorAndKindsOfTheObjects) {
  EXPECT_EQ(CVyrPathWin32::GetSeparator(), u'\\');
  EXPECT_EQ(std::u16string(CVyrPathWin32::GetSeparatorString()), u"\\");
  // A path made directly is a file unless probing says otherwise, and keeps its text as given.
  const CVyrPathWin32 plain(CVyrBSTR(u" C:/x/ "), false);
  EXPECT_TRUE(plain.IsFile());
  EXPECT_FALSE(plain.IsDirectory());
  EXPECT_EQ(Units(plain.GetPath()), u" C:/x/ ");
  // Empty text is refused here as well, as it is by the factory and by the directory and file
  // constructors.
  EXPECT_THROW(CVyrPathWin32(CVyrBSTR(u"", 0), false), CVyrInvalidPathException);
}

}  // namespace
}  // namespace Vyr::testing
