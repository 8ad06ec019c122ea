// The POSIX layer's registry: a store in memory, filled from files of the registry editor's
// export format (named by ZEMBRIX_REGISTRY_FILE, or loaded by a test). Windows has the real
// registry, so these run only where this layer is.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "temp_drive.h"

namespace zembrix::platform {
namespace {

// The store is shared by the whole process, so without the clearing in TearDown one test's content
// would reach the next. Open and Query check with EXPECT because they return values; ASSERT works
// only in functions returning void.
class Registry : public ::testing::Test {
 protected:
  void TearDown() override { ClearRegistry(); }

  // Opens HKLM\<sub> or fails the test.
  HKEY Open(const char* sub) {
    HKEY key = nullptr;
    // The 32-bit view flag must not redirect the path: a key loaded as SOFTWARE\Test has to be
    // found under just that name.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub, 0, KEY_READ | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS)
        << sub;
    return key;
  }

  // Asks twice: a null buffer yields the size, then a buffer of that size takes the bytes. The
  // size includes a text's terminator, so "2.1" gives 4. The type is filled here too, so callers
  // compare it only after this returns.
  std::vector<BYTE> Query(HKEY key, const char* name, DWORD* type) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS) << name;
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
    return data;
  }
};

// Converts to unsigned BYTE so that 0xff in an expected string equals the 0xff from the registry,
// also where char is signed.
std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

struct ValueCase {
  const char* line;   // in section [HKEY_LOCAL_MACHINE\SOFTWARE\Test]
  const char* name;
  DWORD type;
  // Needs an explicit length when built: from a plain literal the string would stop at the first
  // zero byte, and the Multi row's five bytes would shrink to one.
  std::string data;   // as the A form returns it
};

TEST_F(Registry, ValueLinesOfTheExportFormat) {
  // Under the 5.00 header, text written as typed hex is UTF-16, low byte first:
  // 25,00,41,00,25,00,00,00 is %A% and a terminator, four bytes in the A form. The Unterminated
  // row stores no final zero, yet the query supplies one, making three bytes for AB. Numbers come
  // back low byte first, so dword:0000000a begins with 0a. In the Long row a backslash at the
  // line's end continues the hex list on the next line. The last row looks its name up in another
  // case.
  const ValueCase cases[] = {
      {"\"Version\"=\"2.1\"", "Version", REG_SZ, std::string("2.1\0", 4)},
      {"\"Path\"=\"C:\\\\dir\\\\\"", "Path", REG_SZ, std::string("C:\\dir\\\0", 8)},
      {"\"Quote\"=\"say \\\"hi\\\"\"", "Quote", REG_SZ, std::string("say \"hi\"\0", 9)},
      {"\"Empty\"=\"\"", "Empty", REG_SZ, std::string("\0", 1)},
      {"\"Count\"=dword:0000000a", "Count", REG_DWORD, std::string("\x0a\0\0\0", 4)},
      {"\"Flags\"=dword:FFFFFFFF", "Flags", REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
      {"\"Blob\"=hex:01,02,ff", "Blob", REG_BINARY, std::string("\x01\x02\xff", 3)},
      {"\"Big\"=hex(b):01,00,00,00,00,00,00,80", "Big", REG_QWORD,
       std::string("\x01\0\0\0\0\0\0\x80", 8)},
      {"\"Expand\"=hex(2):25,00,41,00,25,00,00,00", "Expand", REG_EXPAND_SZ,
       std::string("%A%\0", 4)},
      {"\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00", "Multi", REG_MULTI_SZ,
       std::string("a\0b\0\0", 5)},
      {"@=\"default\"", "", REG_SZ, std::string("default\0", 8)},
      {"\"Unterminated\"=hex(1):41,00,42,00", "Unterminated", REG_SZ, std::string("AB\0", 3)},
      {"\"Long\"=hex:01,\\\n  02,03", "Long", REG_BINARY, std::string("\x01\x02\x03", 3)},
      {"\"Caf\xc3\xa9\"=\"\xc3\xa9t\xc3\xa9\"", "caf\xc3\xa9", REG_SZ, std::string("\xc3\xa9t\xc3\xa9\0", 6)},
  };
  for (const ValueCase& c : cases) {
    // Each row becomes a complete export with its header, since content without one is refused.
    std::string text = std::string("Windows Registry Editor Version 5.00\r\n\r\n") +
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n" + c.line + "\r\n";
    ASSERT_TRUE(LoadRegistryText(text)) << c.line;
    HKEY key = Open("SOFTWARE\\Test");
    DWORD type = 0;
    EXPECT_EQ(Query(key, c.name, &type), Bytes(c.data)) << c.line;
    EXPECT_EQ(type, c.type) << c.line;
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }
}

// Key and value names match whatever their case, and sizes count bytes, not characters: "7" and
// its terminator are two UTF-16 units, hence 4.
TEST_F(Registry, WideQueriesGiveUtf16Text) {
  ASSERT_TRUE(LoadRegistryText(
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane Vantrel Transcode]\n\"Version\"=\"7\"\n"
      "\"Expand\"=hex(2):25,41,25,00\n"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\KORVANE VANTREL TRANSCODE", 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  BYTE data[16];
  // Goes in as the room available and comes back as the bytes used, so it is set again before the
  // second query: left at 4, it would be too small for the 8 bytes of Expand.
  DWORD size = sizeof data;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"VERSION", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(data, "7\0\0\0", 4), 0);
  // REGEDIT4 wrote expandable text one byte a character; it reads as UTF-16 all the same.
  size = sizeof data;
  ASSERT_EQ(RegQueryValueExW(key, u"Expand", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_EXPAND_SZ);
  // The four stored bytes 25,41,25,00 widen to four UTF-16 units, the last one the terminator.
  ASSERT_EQ(size, 8u);
  EXPECT_EQ(std::memcmp(data, "%\0A\0%\0\0\0", 8), 0);
  RegCloseKey(key);
}

TEST_F(Registry, MissingKeysValuesAndShortBuffers) {
  ASSERT_TRUE(LoadRegistryText("Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\n\"Name\"=\"abcdef\"\n"));
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // The roots are separate: a path loaded under one is not found under another.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\A\\B", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // A parent of a listed key exists, without values.
  HKEY parent = Open("SOFTWARE\\A");
  // With every output pointer null, the query only asks whether the value exists.
  EXPECT_EQ(RegQueryValueExA(parent, "Name", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  HKEY child = nullptr;
  // Opened relative to the parent's handle, so the path is just the last part, and b finds B.
  EXPECT_EQ(RegOpenKeyExA(parent, "b", 0, KEY_QUERY_VALUE, &child), ERROR_SUCCESS);

  EXPECT_EQ(RegQueryValueExA(child, "Other", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  char small[4] = {};
  DWORD size = sizeof small;
  DWORD type = 0;
  // Four bytes cannot hold the value: the call fails, and size changes from the room offered to
  // the room needed.
  EXPECT_EQ(RegQueryValueExA(child, "name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 7u);  // "abcdef" and its terminator
  char exact[7];
  size = sizeof exact;
  // A buffer of exactly the needed size must do; this pins the boundary of the size check.
  EXPECT_EQ(RegQueryValueExA(child, "NAME", nullptr, &type, reinterpret_cast<BYTE*>(exact), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(exact, "abcdef");

  // Read-only: write access is refused; closed and unknown handles are rejected.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_SET_VALUE, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  // The variable keeps the old handle value after the close, and the layer has to know that it no
  // longer stands for a key, for a query as for a second close.
  EXPECT_EQ(RegQueryValueExA(child, "Name", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
  RegCloseKey(parent);
}

TEST_F(Registry, FilesInUtf16WithByteOrderMarkAndDeletions) {
  testing::TempDrive drive;
  // Lines take effect in order: Gone is set and then deleted by its "=-" line, and the section
  // with a leading minus removes Drop together with Sub. The section under an unknown root must
  // not make the load fail.
  std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "; a comment\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Keep]\r\n\"Value\"=dword:00000001\r\n\"Gone\"=\"x\"\r\n"
      "\"Gone\"=-\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Drop\\Sub]\r\n\"X\"=\"y\"\r\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Drop]\r\n"
      "[HKEY_NO_SUCH_ROOT\\X]\r\n\"Y\"=\"z\"\r\n";
  // The byte order mark FF FE announces UTF-16 with the low byte first.
  std::string utf16 = "\xff\xfe";
  // Adding a zero high byte is a full conversion only because the text is pure ASCII: "V" (56)
  // becomes 56 00.
  for (char c : text) {
    utf16 += c;
    utf16 += '\0';
  }
  drive.Write("settings.reg", utf16);
  ASSERT_TRUE(LoadRegistryFile(drive.Posix("settings.reg").c_str()));
  HKEY key = Open("SOFTWARE\\Keep");
  DWORD type = 0;
  EXPECT_EQ(Query(key, "Value", &type), Bytes(std::string("\x01\0\0\0", 4)));
  EXPECT_EQ(RegQueryValueExA(key, "Gone", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  HKEY dropped = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Drop\\Sub", 0, KEY_READ, &dropped),
            ERROR_FILE_NOT_FOUND);

  // A file that is not an export, or none at all, leaves the store empty.
  drive.Write("bad.reg", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Keep]\n");
  // This file lacks the header line. Keep came from the first file, so its absence afterwards
  // shows that a failed load drops the old content too.
  EXPECT_FALSE(LoadRegistryFile(drive.Posix("bad.reg").c_str()));
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Keep", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(LoadRegistryFile(drive.Posix("none.reg").c_str()));
}

// The setting names the file loaded at first use: checked in a fresh process of its own.
TEST(RegistrySetting, LoadsTheNamedFileAtFirstUse) {
  // The threadsafe style starts the test program anew for the child, so no registry call of an
  // earlier test has used up the first use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The variable is set before the first registry call, which does the loading. The inner block
  // ends before std::exit because exit does not destroy locals, and the drive's folder would stay
  // behind.
  EXPECT_EXIT(
      {
        bool ok = false;
        {
          testing::TempDrive drive;
          drive.Write("machine.reg",
                      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Set]\n\"V\"=dword:00000005\n");
          SetEnvironmentVariableA("ZEMBRIX_REGISTRY_FILE", drive.Posix("machine.reg").c_str());
          HKEY key = nullptr;
          DWORD value = 0;
          DWORD size = sizeof value;
          ok = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Set", 0, KEY_READ, &key) == 0 &&
               RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                &size) == 0 &&
               value == 5;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A named file that is missing or no export leaves the store empty and says so once.
TEST(RegistrySetting, AnUnreadableNamedFileIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Null writes no file at all, the missing case; the other content has no header, the malformed
  // one.
  for (const char* content : {static_cast<const char*>(nullptr), "[HKEY_LOCAL_MACHINE\\X]\n"}) {
    // The first open loads and reports; the second is there to provoke a repeated report. The
    // pattern is anchored at both ends, so a message printed twice would not match.
    EXPECT_EXIT(
        {
          testing::TempDrive drive;
          if (content != nullptr) drive.Write("machine.reg", content);
          SetEnvironmentVariableA("ZEMBRIX_REGISTRY_FILE", drive.Posix("machine.reg").c_str());
          HKEY key = nullptr;
          const bool empty = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key) ==
                             ERROR_FILE_NOT_FOUND;
          RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key);
          std::exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^Zembrix: the registry file \"[^\"]*machine\\.reg\" named by ZEMBRIX_REGISTRY_FILE cannot "
        "be read or is not a \\.reg export; every registry setting keeps its default\n$")
        << (content != nullptr ? "malformed" : "missing");
  }
}

// Passing null removes the variable, so a value inherited from the environment of the test run
// cannot fill the store.
TEST(RegistrySetting, WithoutItTheStoreIsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetEnvironmentVariableA("ZEMBRIX_REGISTRY_FILE", nullptr);
        HKEY key = nullptr;
        std::exit(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key) ==
                          ERROR_FILE_NOT_FOUND
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zembrix::platform
