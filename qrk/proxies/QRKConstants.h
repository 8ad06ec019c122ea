// The names that clients hand to command objects as they are: parameter and property names,
// policies and their values, the standard server commands, and the guest user of server
// discovery. The library itself reads none of them but the guest user. Each file that includes
// this header carries its own copies, built before the client's code runs; none may be used
// after the library has been unloaded.
#pragma once

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

// Parameter and property names of command objects.
namespace QRKParameterNames {
static const CStringVariant kAllowMerge("AllowMerge");
static const CStringVariant kAutoLogin("AutoLogin");
static const CStringVariant kBaseNode("BaseNode");
static const CStringVariant kCCSServerAddress("CCSServerAddress");
static const CStringVariant kCheckOutExclusive("CheckOutExclusive");
static const CStringVariant kClusterSize("ClusterSize");
static const CStringVariant kComment("Comment");
static const CStringVariant kConnection("Connection");
static const CStringVariant kConvertCRLF("ConvertCRLF");
static const CStringVariant kCreateLocalCopy("CreateLocalCopy");
static const CStringVariant kDeleteLocal("DeleteLocal");
static const CStringVariant kFollowSymLink("FollowSymLink");
static const CStringVariant kForceUpdate("ForceUpdate");
static const CStringVariant kGetLocalCopy("GetLocalCopy");
static const CStringVariant kIsFolder("IsFolder");
static const CStringVariant kKeepCheckedOut("KeepCheckedOut");
static const CStringVariant kLabel("Label");
static const CStringVariant kLocalDirectory("LocalDirectory");
static const CStringVariant kLocalFile("LocalFile");
static const CStringVariant kMatchInherited("MatchInherited");
static const CStringVariant kMaxSize("MaxSize");
static const CStringVariant kMoniker("Moniker");
static const CStringVariant kMimeType("MimeType");
static const CStringVariant kName("Name");
static const CStringVariant kNewName("NewName");
static const CStringVariant kNewParent("NewParent");
static const CStringVariant kParent("Parent");
static const CStringVariant kPassword("Password");
static const CStringVariant kPerformContentMerge("PerformContentMerge");
static const CStringVariant kRecursionEnabled("RecursionEnabled");
static const CStringVariant kRegularExpression("RegularExpression");
static const CStringVariant kSearchVersions("SearchVersions");
static const CStringVariant kSignOffParam("SignOffParam");
static const CStringVariant kSource("Source");
static const CStringVariant kSourceMoniker("SourceMoniker");
static const CStringVariant kTarget("Target");
static const CStringVariant kTime("Time");
static const CStringVariant kUNCMountPath("UNCMountPath");
static const CStringVariant kUseSmartGet("UseSmartGet");
static const CStringVariant kUserAuth("UserAuth");
static const CStringVariant kUserName("UserName");
}  // namespace QRKParameterNames

namespace QRKPolicyNames {
static const CStringVariant kCreateVersionPolicy("CreateVersionPolicy");
static const CStringVariant kCloakedItemsPolicy("CloakedItemsPolicy");
static const CStringVariant kFileTimePolicy("FileTimePolicy");
static const CStringVariant kOverwriteCheckedOut("OverwriteCheckedOut");
static const CStringVariant kOverwriteWritable("OverwriteWritable");
static const CStringVariant kOverwritePolicy("OverwritePolicy");
static const CStringVariant kRemovePolicy("RemovePolicy");
static const CStringVariant kUndoCheckOutUpdatePolicy("UndoCheckOutParam.UpdatePolicy");
}  // namespace QRKPolicyNames

namespace QRKPolicyValues {
static const CStringVariant kAlways("ALWAYS");
static const CStringVariant kAsk("ASK");
static const CStringVariant kAuto("AUTO");
static const CStringVariant kCheckinTime("CHECKIN_TIME");
static const CStringVariant kCurrentTime("CURRENT_TIME");
// The server's spelling, without the T.
static const CStringVariant kDefaulPayload("DEFAUL_PAYLOAD");
static const CStringVariant kDefaultUsage("DEFAULT_USAGE");
static const CStringVariant kDelete("DELETE");
static const CStringVariant kDontChange("DONT_CHANGE");
static const CStringVariant kDontSkip("DONTSKIP");
static const CStringVariant kImport("IMPORT");
static const CStringVariant kImportWritable("IMPORT_WRITABLE");
static const CStringVariant kModificationTime("MODIFICATION_TIME");
static const CStringVariant kNever("NEVER");
static const CStringVariant kNone("NONE");
static const CStringVariant kReplace("REPLACE");
static const CStringVariant kRevert("REVERT");
static const CStringVariant kSkip("SKIP");
}  // namespace QRKPolicyValues

// The standard server commands, by the names command objects are created with.
namespace QRKCommandNames {
static const CStringVariant kAddLabel("AddLabel");
static const CStringVariant kCheckIn("CheckIn");
static const CStringVariant kCheckOut("CheckOut");
static const CStringVariant kConditionalSetProperties("ConditionalSetProperties");
static const CStringVariant kCreateAbstractAsset("CreateAbstractAsset");
static const CStringVariant kCreateFile("CreateFile");
static const CStringVariant kCreateFolder("CreateFolder");
static const CStringVariant kCreateLink("CreateLink");
static const CStringVariant kDelete("Delete");
static const CStringVariant kDeleteLocalCopy("DeleteLocalCopy");
static const CStringVariant kDestroy("Destroy");
static const CStringVariant kFind("Find");
static const CStringVariant kGetLatestVersion("GetLatestVersion");
static const CStringVariant kGetProjects("GetProjects");
static const CStringVariant kGetProxyImage("GetProxyImage");
static const CStringVariant kGetVersion("GetVersion");
static const CStringVariant kImport("Import");
static const CStringVariant kMove("Move");
static const CStringVariant kRename("Rename");
static const CStringVariant kResolve("Resolve");
static const CStringVariant kRollback("Rollback");
static const CStringVariant kUndelete("Undelete");
static const CStringVariant kUndoCheckOut("UndoCheckOut");
}  // namespace QRKCommandNames

// The user that server discovery logs in with, with an empty password.
static const CStringVariant kGuestUserName("_VYR_INTERNAL_GUEST_USER_");

}  // namespace vyrqrk
