// The public constants against their literals: each compares equal, as a string, to the text that
// clients hand to the bridge, in the groups and the order in which the header lists them.
#include "qrk/proxies/QRKConstants.h"
#include "qrk/values/SourceFileType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::WideOf;

// Holds the address of a constant, not a copy. An address can be taken before the constant has
// been constructed, so these tables do not depend on the order in which the source files' globals
// are initialised.
struct ConstantRow {
  const CStringVariant* constant;
  const char* literal;
};

// The rows follow the header and not the alphabet, as Moniker ahead of MimeType shows. No check
// reads the order, only the texts and the count.
const ConstantRow kParameterNames[] = {
    {&QRKParameterNames::kAllowMerge, "AllowMerge"},
    {&QRKParameterNames::kAutoLogin, "AutoLogin"},
    {&QRKParameterNames::kBaseNode, "BaseNode"},
    {&QRKParameterNames::kCCSServerAddress, "CCSServerAddress"},
    {&QRKParameterNames::kCheckOutExclusive, "CheckOutExclusive"},
    {&QRKParameterNames::kClusterSize, "ClusterSize"},
    {&QRKParameterNames::kComment, "Comment"},
    {&QRKParameterNames::kConnection, "Connection"},
    {&QRKParameterNames::kConvertCRLF, "ConvertCRLF"},
    {&QRKParameterNames::kCreateLocalCopy, "CreateLocalCopy"},
    {&QRKParameterNames::kDeleteLocal, "DeleteLocal"},
    {&QRKParameterNames::kFollowSymLink, "FollowSymLink"},
    {&QRKParameterNames::kForceUpdate, "ForceUpdate"},
    {&QRKParameterNames::kGetLocalCopy, "GetLocalCopy"},
    {&QRKParameterNames::kIsFolder, "IsFolder"},
    {&QRKParameterNames::kKeepCheckedOut, "KeepCheckedOut"},
    {&QRKParameterNames::kLabel, "Label"},
    {&QRKParameterNames::kLocalDirectory, "LocalDirectory"},
    {&QRKParameterNames::kLocalFile, "LocalFile"},
    {&QRKParameterNames::kMatchInherited, "MatchInherited"},
    {&QRKParameterNames::kMaxSize, "MaxSize"},
    {&QRKParameterNames::kMoniker, "Moniker"},
    {&QRKParameterNames::kMimeType, "MimeType"},
    {&QRKParameterNames::kName, "Name"},
    {&QRKParameterNames::kNewName, "NewName"},
    {&QRKParameterNames::kNewParent, "NewParent"},
    {&QRKParameterNames::kParent, "Parent"},
    {&QRKParameterNames::kPassword, "Password"},
    {&QRKParameterNames::kPerformContentMerge, "PerformContentMerge"},
    {&QRKParameterNames::kRecursionEnabled, "RecursionEnabled"},
    {&QRKParameterNames::kRegularExpression, "RegularExpression"},
    {&QRKParameterNames::kSearchVersions, "SearchVersions"},
    {&QRKParameterNames::kSignOffParam, "SignOffParam"},
    {&QRKParameterNames::kSource, "Source"},
    {&QRKParameterNames::kSourceMoniker, "SourceMoniker"},
    {&QRKParameterNames::kTarget, "Target"},
    {&QRKParameterNames::kTime, "Time"},
    {&QRKParameterNames::kUNCMountPath, "UNCMountPath"},
    {&QRKParameterNames::kUseSmartGet, "UseSmartGet"},
    {&QRKParameterNames::kUserAuth, "UserAuth"},
    {&QRKParameterNames::kUserName, "UserName"},
};

// The last entry's text has a dot and a prefix that its constant's name lacks, so the texts cannot
// be derived from the names.
const ConstantRow kPolicyNames[] = {
    {&QRKPolicyNames::kCreateVersionPolicy, "CreateVersionPolicy"},
    {&QRKPolicyNames::kCloakedItemsPolicy, "CloakedItemsPolicy"},
    {&QRKPolicyNames::kFileTimePolicy, "FileTimePolicy"},
    {&QRKPolicyNames::kOverwriteCheckedOut, "OverwriteCheckedOut"},
    {&QRKPolicyNames::kOverwriteWritable, "OverwriteWritable"},
    {&QRKPolicyNames::kOverwritePolicy, "OverwritePolicy"},
    {&QRKPolicyNames::kRemovePolicy, "RemovePolicy"},
    {&QRKPolicyNames::kUndoCheckOutUpdatePolicy, "UndoCheckOutParam.UpdatePolicy"},
};

// Spelling varies between entries: DONT_CHANGE has an underscore, DONTSKIP has none. The texts are
// compared exactly, so neither may be brought into line with the other.
const ConstantRow kPolicyValues[] = {
    {&QRKPolicyValues::kAlways, "ALWAYS"},
    {&QRKPolicyValues::kAsk, "ASK"},
    {&QRKPolicyValues::kAuto, "AUTO"},
    {&QRKPolicyValues::kCheckinTime, "CHECKIN_TIME"},
    {&QRKPolicyValues::kCurrentTime, "CURRENT_TIME"},
    {&QRKPolicyValues::kDefaulPayload, "DEFAUL_PAYLOAD"},
    {&QRKPolicyValues::kDefaultUsage, "DEFAULT_USAGE"},
    {&QRKPolicyValues::kDelete, "DELETE"},
    {&QRKPolicyValues::kDontChange, "DONT_CHANGE"},
    {&QRKPolicyValues::kDontSkip, "DONTSKIP"},
    {&QRKPolicyValues::kImport, "IMPORT"},
    {&QRKPolicyValues::kImportWritable, "IMPORT_WRITABLE"},
    {&QRKPolicyValues::kModificationTime, "MODIFICATION_TIME"},
    {&QRKPolicyValues::kNever, "NEVER"},
    {&QRKPolicyValues::kNone, "NONE"},
    {&QRKPolicyValues::kReplace, "REPLACE"},
    {&QRKPolicyValues::kRevert, "REVERT"},
    {&QRKPolicyValues::kSkip, "SKIP"},
};

// Some of these differ only in case from a policy value, such as "Delete" and "DELETE". They are
// different strings, because the comparison is by exact character.
const ConstantRow kCommandNames[] = {
    {&QRKCommandNames::kAddLabel, "AddLabel"},
    {&QRKCommandNames::kCheckIn, "CheckIn"},
    {&QRKCommandNames::kCheckOut, "CheckOut"},
    {&QRKCommandNames::kConditionalSetProperties, "ConditionalSetProperties"},
    {&QRKCommandNames::kCreateAbstractAsset, "CreateAbstractAsset"},
    {&QRKCommandNames::kCreateFile, "CreateFile"},
    {&QRKCommandNames::kCreateFolder, "CreateFolder"},
    {&QRKCommandNames::kCreateLink, "CreateLink"},
    {&QRKCommandNames::kDelete, "Delete"},
    {&QRKCommandNames::kDeleteLocalCopy, "DeleteLocalCopy"},
    {&QRKCommandNames::kDestroy, "Destroy"},
    {&QRKCommandNames::kFind, "Find"},
    {&QRKCommandNames::kGetLatestVersion, "GetLatestVersion"},
    {&QRKCommandNames::kGetProjects, "GetProjects"},
    {&QRKCommandNames::kGetProxyImage, "GetProxyImage"},
    {&QRKCommandNames::kGetVersion, "GetVersion"},
    {&QRKCommandNames::kImport, "Import"},
    {&QRKCommandNames::kMove, "Move"},
    {&QRKCommandNames::kRename, "Rename"},
    {&QRKCommandNames::kResolve, "Resolve"},
    {&QRKCommandNames::kRollback, "Rollback"},
    {&QRKCommandNames::kUndelete, "Undelete"},
    {&QRKCommandNames::kUndoCheckOut, "UndoCheckOut"},
};

// An array of one row, so that the single constant goes through the same loop as the groups.
const ConstantRow kGuestUser[] = {{&kGuestUserName, "_VYR_INTERNAL_GUEST_USER_"}};

// Gives arrays of different lengths one common type. The count is measured from the array and the
// expected number is written by hand, so a row lost from a table shows up as a difference between
// the two.
struct Group {
  const char* name;
  const ConstantRow* rows;
  std::size_t count;
  std::size_t expected;
};

// The array is taken by reference so that N is deduced from its type; a plain pointer would have
// lost the size. The group keeps only a pointer to the rows, which must therefore outlive it, as
// the namespace-level tables do.
template <std::size_t N>
Group GroupOf(const char* name, const ConstantRow (&rows)[N], std::size_t expected) {
  return {name, rows, N, expected};
}

// Widens each char to one UTF-16 unit without any decoding, which is right only for ASCII text.
// The literals in the tables keep to that.
std::u16string U16(const char* ascii) {
  return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Each row is checked in two ways, by its UTF-16 text and by the library's own equality, so that a
// fault in one comparison does not hide behind the other.
TEST(PublicConstants, EveryConstantIsItsLiteralInGroupsOfTheListedSizes) {
  const Group groups[] = {
      GroupOf("parameter and property names", kParameterNames, 41),
      GroupOf("policy names", kPolicyNames, 8),
      GroupOf("policy values", kPolicyValues, 18),
      GroupOf("command names", kCommandNames, 23),
      GroupOf("guest user", kGuestUser, 1),
  };
  // Sums the measured counts, not the expected ones.
  std::size_t total = 0;
  for (const Group& group : groups) {
    SCOPED_TRACE(group.name);
    EXPECT_EQ(group.expected, group.count);
    // A fresh set for each group: a text may appear only once within its group, but a repeat in
    // another group would not be reported.
    std::set<std::u16string> seen;
    for (std::size_t i = 0; i < group.count; ++i) {
      const ConstantRow& row = group.rows[i];
      SCOPED_TRACE(row.literal);
      EXPECT_EQ(U16(row.literal), WideOf(*row.constant));
      EXPECT_TRUE(*row.constant == CStringVariant(row.literal));
      // insert reports false in second when the text is already there, which catches a constant
      // entered twice even though the group's count is right.
      EXPECT_TRUE(seen.insert(WideOf(*row.constant)).second) << "listed twice";
    }
    total += group.count;
  }
  // 41 + 8 + 18 + 23 + 1 = 91. Adding a constant means changing its group's number and this one.
  EXPECT_EQ(91u, total);
}

// The two whose spelling a reader would "correct".
TEST(PublicConstants, UnusualSpellingsAreKept) {
  // Clients and the bridge exchange these texts as they stand, so the missing T is part of the
  // value. Mending the spelling would change the constant.
  EXPECT_EQ(u"DEFAUL_PAYLOAD", WideOf(QRKPolicyValues::kDefaulPayload));
  EXPECT_EQ(u"UndoCheckOutParam.UpdatePolicy", WideOf(QRKPolicyNames::kUndoCheckOutUpdatePolicy));
}

// The per-file constant, built from a wide literal: this file's copy, as each of the library's.
TEST(PublicConstants, SourceFileTypeIsTheWideText) {
  // Asking for the encoding comes first and on the constant itself; WideOf converts only a copy,
  // so the constant keeps its encoding.
  EXPECT_EQ(CStringVariant::eWide, kSourceFileType.GetEncoding());
  EXPECT_EQ(u"TYPE", WideOf(kSourceFileType));
}

}  // namespace
}  // namespace vyrqrk
