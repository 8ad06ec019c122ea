/*
 * Checks path attributes, sizes, times, daylight rules and the mapping of share paths to local
 * folders. The PathAttributes tests prepare real files on a temporary drive, then work on them
 * through path objects from MakePath, so marks set through the file system must show up in the
 * path's answers. LocalPath loads a registry of its own before each test and clears it afterwards,
 * while DaylightTime works on zone rules built in memory. Most attribute comparisons go through
 * Compared, because the archive mark differs by platform.
 */
#include <cstdio>

#include "DiropsTestSupport.h"
#include "platform/files_more.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "foundation/VyrSystemServices.h"

namespace Vyr::testing {
namespace {

// File times count steps of 100 nanoseconds, so ten million make a second.
constexpr std::uint64_t kSecond = 10000000ull;

class PathAttributes : public ::testing::Test {
 protected:
  std::string T(const std::string& relative) const { return drive_.Win(relative); }
  std::u16string TU(const std::string& relative) const { return drive_.WinW(relative); }

  // googletest builds a new fixture object for each test, so each has a TempDrive of its own.
  TempDrive drive_;
};

TEST_F(PathAttributes, FlagsComeFromTheKindAndTheMarks) {
  drive_.Write("f.txt", "x");
  drive_.Write("ro.txt", "x");
  MakeReadOnly(drive_, "ro.txt", true);
  MakeFolder(drive_, "d");
  const struct {
    std::string path;
    std::uint32_t flags;
  } rows[] = {
      {T("f.txt"), ePathAttrFile},
      {T("ro.txt"), ePathAttrFile | ePathAttrReadOnly},
      {T("d\\"), ePathAttrDirectory},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    PathPtr path = MakePath(row.path);
    // Both sides pass through Compared, so an archive mark that the system adds by itself does not
    // fail the row.
    EXPECT_EQ(Compared(path->GetAttributes()), Compared(row.flags));
    EXPECT_EQ(path->IsReadOnly(), (row.flags & ePathAttrReadOnly) != 0);
    EXPECT_EQ(path->IsWritable(), !path->IsReadOnly());
    EXPECT_FALSE(path->IsHidden());
    EXPECT_FALSE(path->IsCompressed());
  }
  // Lifts the mark before drive_ goes away; Windows does not delete a file while it is read-only.
  MakeReadOnly(drive_, "ro.txt", false);
}

TEST_F(PathAttributes, SetAttributesWritesExactlyTheNamedMarks) {
  drive_.Write("f.txt", "x");
  PathPtr path = MakePath(T("f.txt"));
  // The directory flag is a kind, not a mark that can be set: the path must still report itself as
  // a file below.
  path->SetAttributes(ePathAttrReadOnly | ePathAttrDirectory);
  EXPECT_TRUE(path->IsReadOnly());
  EXPECT_EQ(Compared(path->GetAttributes()), ePathAttrFile | ePathAttrReadOnly);
  // Zero names no marks, so the read-only one set above must go.
  path->SetAttributes(0);
  EXPECT_TRUE(path->IsWritable());
  path->SetReadOnly(true);
  EXPECT_TRUE(path->IsReadOnly());
  path->SetReadOnly(false);
  EXPECT_FALSE(path->IsReadOnly());
}

// The marks POSIX lacks are kept as a Linux file server keeps them (an extended attribute);
// where the file system keeps none, setting one fails with its reason instead of pretending.
TEST_F(PathAttributes, HiddenSystemAndArchiveMarksAreKept) {
  drive_.Write("f.txt", "x");
  MakeFolder(drive_, "d");
  PathPtr file = MakePath(T("f.txt"));
  // The first hidden mark also probes the file system. The one accepted failure is
  // ERROR_NOT_SUPPORTED with the file still not hidden, and the rest is then skipped; another
  // error code fails the test.
  try {
    file->SetHidden(true);
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(file->IsHidden());
    GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
  }
  EXPECT_TRUE(file->IsHidden());
  // SetReadOnly must add its mark to those present, unlike SetAttributes, which replaces the set.
  file->SetReadOnly(true);
  EXPECT_TRUE(file->IsHidden()) << "the read-only mark keeps the hidden one";
  EXPECT_EQ(Compared(file->GetAttributes()), ePathAttrFile | ePathAttrReadOnly | ePathAttrHidden);
  file->SetAttributes(ePathAttrReadOnly | ePathAttrHidden | ePathAttrArchive | ePathAttrSystem);
  // Compared is left out because the archive mark is itself one of the marks just written.
  EXPECT_EQ(file->GetAttributes(), 0x6Eu);
  // Naming just one mark must drop the hidden, system and archive marks set before.
  file->SetAttributes(ePathAttrReadOnly);
  EXPECT_EQ(Compared(file->GetAttributes()), ePathAttrFile | ePathAttrReadOnly);
  // Changing the hidden mark must work on a read-only file and leave it read-only once both calls
  // are done.
  file->SetHidden(true);  // on a read-only file
  file->SetHidden(false);
  EXPECT_EQ(Compared(file->GetAttributes()), ePathAttrFile | ePathAttrReadOnly);
  MakeReadOnly(drive_, "f.txt", false);

  PathPtr folder = MakePath(T("d\\"));
  // A folder takes marks too, and keeps its directory kind although the argument does not name it.
  folder->SetAttributes(ePathAttrSystem);
  EXPECT_EQ(Compared(folder->GetAttributes()), ePathAttrDirectory | ePathAttrSystem);
  EXPECT_FALSE(folder->IsHidden());
}

TEST_F(PathAttributes, QueriesOfAMissingPathRaise) {
  PathPtr missing = MakePath(T("missing.txt"));
  EXPECT_THROW(missing->IsReadOnly(), CVyrFileNotFoundException);
  // Setting a mark on a missing file must raise as well, not create the file or pass silently.
  EXPECT_THROW(missing->SetReadOnly(true), CVyrFileNotFoundException);
  // Here the parent folder is missing too, and the check asks for CVyrWin32Exception instead of
  // the file-not-found type.
  PathPtr inMissingFolder = MakePath(T("no\\x.txt"));
  EXPECT_THROW(inMissingFolder->GetAttributes(), CVyrWin32Exception);
}

TEST_F(PathAttributes, SizeOfFilesAndDirectories) {
  drive_.Write("empty.txt", "");
  drive_.Write("five.txt", "12345");
  MakeFolder(drive_, "d");
  EXPECT_EQ(MakePath(T("empty.txt"))->GetSize(), 0u);
  EXPECT_EQ(MakePath(T("five.txt"))->GetSize(), 5u);
  // A directory has no size of its own to report, so the call raises instead of returning 0, which
  // would look like an empty file.
  EXPECT_THROW(MakePath(T("d\\"))->GetSize(), CVyrInvalidPathException);
}

TEST_F(PathAttributes, TimesAreWrittenAndReadBack) {
  drive_.Write("f.txt", "x");
  MakeFolder(drive_, "d");
  PathPtr file = MakePath(T("f.txt"));
  const std::uint64_t write = 130000000000000000ull;  // 2012
  // Five seconds apart, so that swapped write and access times would be noticed.
  const std::uint64_t access = write + 5 * kSecond;
  file->SetLastWriteTime(write);
  file->SetLastAccessTime(access);
  std::uint64_t creation = 0, lastWrite = 0, lastAccess = 0;
  // The outputs come in the order creation, write, access; creation is not compared because the
  // test never sets it.
  file->GetTimes(creation, lastWrite, lastAccess);
  EXPECT_EQ(lastWrite, write);
  EXPECT_EQ(lastAccess, access);
  EXPECT_EQ(file->GetLastWriteTime(), write);
  EXPECT_EQ(file->GetLastAccessTime(), access);

  // Null pointers leave a time alone.
  const std::uint64_t newer = write + 60 * kSecond;
  // Passes the write time alone; the access time must keep its earlier value.
  file->SetTimes(nullptr, &newer, nullptr);
  EXPECT_EQ(file->GetLastWriteTime(), newer);
  EXPECT_EQ(file->GetLastAccessTime(), access);

  // A directory's times are those of its entry, with or without the separator.
  PathPtr directory = MakePath(T("d\\"));
  EXPECT_EQ(directory->GetLastWriteTime(), MakePath(T("d"))->GetLastWriteTime());
}

TEST_F(PathAttributes, WritingTheTimeOfAReadOnlyFileKeepsItReadOnly) {
  drive_.Write("ro.txt", "x");
  MakeReadOnly(drive_, "ro.txt", true);
  PathPtr file = MakePath(T("ro.txt"));
  const std::uint64_t write = 131000000000000000ull;
  // A read-only mark must not stop the write, and it must be in place again afterwards, as the
  // last expectation checks.
  EXPECT_NO_THROW(file->SetLastWriteTime(write));
  EXPECT_EQ(file->GetLastWriteTime(), write);
  EXPECT_TRUE(file->IsReadOnly());
  MakeReadOnly(drive_, "ro.txt", false);
}

TEST_F(PathAttributes, TimesOfAMissingPathNameThePathWithoutItsSeparator) {
  PathPtr missing = MakePath(T("missing\\"));
  try {
    missing->GetCreationTime();
    // Reached only if the call above did not throw; FAIL records the failure and returns from the
    // test.
    FAIL() << "no exception";
  } catch (const CVyrPathNotFoundException& e) {
    CVyrBSTR message;
    e.GetErrorMessage(message);
    const std::u16string text = Units(message);
    // The path was made as "missing\", but the message must end in the name without that
    // backslash, in quotes after a colon.
    const std::u16string tail = u": '" + TU("missing") + u"'";
    // Must be fatal: with a shorter text the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
  EXPECT_THROW(missing->SetLastWriteTime(1), CVyrPathNotFoundException);
  std::uint64_t a = 0, b = 0, c = 0;
  // An empty path is refused as invalid, not reported as missing.
  EXPECT_THROW(CVyrPathWin32::GetTimesAt(Bstr(u""), a, b, c), CVyrInvalidPathException);
}

TEST_F(PathAttributes, TouchStampsTheFileAndRefusesADirectory) {
  drive_.Write("f.txt", "x");
  MakeFolder(drive_, "d");
  PathPtr file = MakePath(T("f.txt"));
  // Puts the file back to 1981, so a Touch that did nothing could not pass the comparison with the
  // clock.
  file->SetLastWriteTime(120000000000000000ull);
  FILETIME before{};
  // The clock is read before Touch, so the new stamp cannot properly lie earlier than this.
  GetSystemTimeAsFileTime(&before);
  file->Touch();
  // FILETIME splits its 64 bits into two halves; the high one moves up by 32 bits before the two
  // are joined.
  const std::uint64_t start =
      ((static_cast<std::uint64_t>(before.dwHighDateTime) << 32) | before.dwLowDateTime);
  // Allows the stored time to lie up to one second before the clock reading, for systems whose
  // file stamps are coarser than the clock.
  EXPECT_GE(file->GetLastWriteTime() + kSecond, start);
  // Touch must give both times the same value, not take the clock twice.
  EXPECT_EQ(file->GetLastWriteTime(), file->GetLastAccessTime());
  EXPECT_THROW(MakePath(T("d\\"))->Touch(), CVyrWin32Exception);
  EXPECT_THROW(MakePath(T("missing.txt"))->Touch(), CVyrWin32Exception);
}

TEST_F(PathAttributes, VolumesHereKeepUtcTimes) {
  EXPECT_TRUE(CVyrPathWin32::IsUtcFileSystem(Bstr(T("x.txt"))));
  EXPECT_TRUE(CVyrPathWin32::IsUtcFileSystem(Bstr("relative.txt")));
  // A failing query counts as UTC as well.
  EXPECT_TRUE(CVyrPathWin32::IsUtcFileSystem(Bstr("Q:\\unmapped")));
  // On a volume that keeps UTC, the conversions in both directions hand the value back unchanged.
  EXPECT_EQ(CVyrPathWin32::FromVolumeTime(Bstr(T("x")), 12345u), 12345u);
  EXPECT_EQ(CVyrPathWin32::ToVolumeTime(Bstr(T("x")), 12345u), 12345u);
}

// The n-th (5 = last) weekday of a month at an hour, as a zone record holds it.
SYSTEMTIME Rule(int month, int weekday, int occurrence, int hour) {
  // wYear stays 0, which in a zone record means a rule that recurs each year; wDay then holds the
  // occurrence and not a day of the month. Weekday 0 is Sunday.
  SYSTEMTIME rule{};
  rule.wMonth = static_cast<WORD>(month);
  rule.wDayOfWeek = static_cast<WORD>(weekday);
  rule.wDay = static_cast<WORD>(occurrence);
  rule.wHour = static_cast<WORD>(hour);
  return rule;
}

std::uint64_t LocalTime(int year, int month, int day, int hour) {
  SYSTEMTIME parts{};
  parts.wYear = static_cast<WORD>(year);
  parts.wMonth = static_cast<WORD>(month);
  parts.wDay = static_cast<WORD>(day);
  parts.wHour = static_cast<WORD>(hour);
  FILETIME stamp{};
  // Converts the parts as they stand, with no zone shift, so the result is wall-clock time. A bad
  // date fails the test here but does not stop it.
  EXPECT_TRUE(SystemTimeToFileTime(&parts, &stamp));
  return (static_cast<std::uint64_t>(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
}

TEST(DaylightTime, TransitionsFollowTheZoneRules) {
  TIME_ZONE_INFORMATION us{};
  us.DaylightDate = Rule(3, 0, 2, 2);   // second Sunday of March
  us.StandardDate = Rule(11, 0, 1, 2);  // first Sunday of November
  TIME_ZONE_INFORMATION europe{};
  europe.DaylightDate = Rule(3, 0, 5, 2);   // last Sunday of March
  // Occurrence 5 must fall back to the last one: October 2026 has only four Sundays, the 4th,
  // 11th, 18th and 25th, so the rule means the 25th.
  europe.StandardDate = Rule(10, 0, 5, 3);  // last Sunday of October
  TIME_ZONE_INFORMATION south{};
  south.DaylightDate = Rule(10, 0, 1, 2);
  south.StandardDate = Rule(4, 0, 1, 3);
  // All zero, so neither transition has a month; such a zone has no daylight time at any date.
  TIME_ZONE_INFORMATION none{};

  // 2026: 1 March and 1 November fall on a Sunday; the last Sundays are 29 March and 25 October.
  const struct {
    const char* name;
    const TIME_ZONE_INFORMATION* zone;
    int year, month, day, hour;
    bool daylight;
  } rows[] = {
      {"us before start day", &us, 2026, 3, 7, 12, false},
      {"us start day before hour", &us, 2026, 3, 8, 1, false},
      {"us start day at hour", &us, 2026, 3, 8, 2, true},
      {"us summer", &us, 2026, 7, 1, 0, true},
      {"us end day before hour", &us, 2026, 11, 1, 1, true},
      {"us end day at hour", &us, 2026, 11, 1, 2, false},
      {"us winter", &us, 2026, 12, 1, 12, false},
      {"us 2024 leap year start", &us, 2024, 3, 10, 3, true},
      {"us 2024 day before start", &us, 2024, 3, 9, 23, false},
      {"europe before last sunday", &europe, 2026, 3, 28, 23, false},
      {"europe last sunday of march", &europe, 2026, 3, 29, 2, true},
      {"europe last sunday of october", &europe, 2026, 10, 25, 2, true},
      {"europe after the hour", &europe, 2026, 10, 25, 3, false},
      {"europe october 31", &europe, 2026, 10, 31, 12, false},
      {"europe 2027 last sunday of march", &europe, 2027, 3, 28, 2, true},
      {"europe 2027 march 27", &europe, 2027, 3, 27, 12, false},
      {"spanning the turn of the year", &south, 2026, 12, 20, 12, false},
      {"no rules", &none, 2026, 7, 1, 12, false},
  };
  // The start hour already counts as daylight and the end hour no longer does. In the us zone, 8
  // March 2026 is standard at 1 and daylight at 2; 1 November is daylight at 1 and standard at 2.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CVyrPathWin32::IsDaylightTime(LocalTime(row.year, row.month, row.day, row.hour),
                                            *row.zone),
              row.daylight);
  }
}

// Encodes a list the way a .reg file writes a multi-string value: two bytes per character, low
// byte first, a zero pair after each string and one more at the end. "ab" alone gives
// 61,00,62,00,00,00,00,00. The high byte is always 0, so the input must be ASCII.
std::string MultiStringHex(const std::vector<std::string>& strings) {
  std::string hex;
  auto add = [&hex](unsigned char byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", byte);
    // The comma goes before each byte but the first, which leaves none at the end.
    if (!hex.empty()) hex += ",";
    hex += text;
  };
  for (const std::string& text : strings) {
    for (char c : text) {
      add(static_cast<unsigned char>(c));
      add(0);
    }
    add(0);
    add(0);
  }
  add(0);
  add(0);
  return hex;
}

class LocalPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before the test's registry stands in for the machine's, where the name is kept.
    const std::u16string name = Units(GetLocalComputerName());
    computer_ = std::string(name.begin(), name.end());
    // Path comes third here but first in the Root share, so it has to be found by its name and not
    // by its position.
    const std::string shares = MultiStringHex(
        {"CSCFlags=0", "MaxUses=4294967295", "Path=D:\\shared", "Permissions=0", "Type=0"});
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\LanmanServer\\Shares]\r\n"
        "\"Data\"=hex(7):" + shares + "\r\n"
        "\"Root\"=hex(7):" + MultiStringHex({"Path=E:\\", "Type=0"}) + "\r\n"
        "\"NoPath\"=hex(7):" + MultiStringHex({"Type=0"}) + "\r\n";
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // registry that did not load.
    ASSERT_TRUE(zembrix::platform::LoadRegistryText(text));
  }
  // The registry text is process-wide state; clearing it keeps these shares from later tests.
  void TearDown() override { zembrix::platform::ClearRegistry(); }

  std::u16string Local(const std::string& text) {
    PathPtr path = MakePath(text);
    // The PathPtr takes over the path that GetLocalPath returns and deletes it.
    PathPtr local(Win32(path).GetLocalPath());
    return Units(local->GetPath());
  }

  std::string computer_;
};

TEST_F(LocalPath, SharesOfThisComputerMapToTheirFolders) {
  // Wine reads this computer's name through the machine key, which the test's registry stands in
  // for; Windows reads it past that.
  if (zembrix::platform::testing::UnderWine()) GTEST_SKIP() << "wine: no computer name here";
  // Together with the lower-case and mixed-case share names below, this checks that computer and
  // share names match whatever their case.
  std::string upper = computer_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    // The share's folder replaces computer and share name, and the rest follows: "data\dir\f.txt"
    // becomes "D:\shared\dir\f.txt". A folder that already ends in a separator, "E:\", gets no
    // second one. A share without a Path, an unknown share, another computer and a drive path all
    // come back as given.
    std::string in;
    std::u16string out;
  } rows[] = {
      {"\\\\" + upper + "\\data\\dir\\f.txt", u"D:\\shared\\dir\\f.txt"},
      {"\\\\" + computer_ + "\\DATA\\x", u"D:\\shared\\x"},
      {"\\\\" + computer_ + "\\Data", u"D:\\shared"},
      {"\\\\" + computer_ + "\\root\\x", u"E:\\x"},
      {"\\\\" + computer_ + "\\nopath\\x", Wide("\\\\" + computer_ + "\\nopath\\x")},
      {"\\\\" + computer_ + "\\unknown\\x", Wide("\\\\" + computer_ + "\\unknown\\x")},
      {"\\\\otherpc-zz\\data\\x", u"\\\\otherpc-zz\\data\\x"},
      {"C:\\data\\x", u"C:\\data\\x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(Local(row.in), row.out);
  }
}

TEST_F(LocalPath, AMissingShareListLeavesThePath) {
  // computer_ was read in SetUp and stays usable. With no share list to search, the path must come
  // back unchanged and nothing may be thrown.
  zembrix::platform::ClearRegistry();
  const std::string text = "\\\\" + computer_ + "\\data\\x";
  EXPECT_EQ(Local(text), Wide(text));
}

}  // namespace
}  // namespace Vyr::testing
