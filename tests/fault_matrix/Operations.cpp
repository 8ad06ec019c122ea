/*
 * Builds the table of library operations that the fault matrix runs. A row's setup fills a Scene
 * with the objects it needs, its operation makes the call under test, and an optional check reads
 * back what the call produced or changed; the returned texts are compared with the row's expected
 * one. Results that are objects travel from operation to check through the Scene, and failures
 * through the thread's last error, which Failed reads between steps. Event rows work differently:
 * an EventProbe registered as listener reads one accessor inside a callback of a running command
 * and hands the text, or the failure, to the operation afterwards. Rows count on the simulated
 * server's starting data, so what one case changed must not reach the next.
 */
#include "tests/fault_matrix/Operations.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CStringVariantArray.h"
#include "tests/refbridge/RefBridge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <type_traits>

namespace vyrqrk::faultmatrix {

namespace {

// Names the Java class whose static methods FindNode and ResetServer call. It is a global with a
// constructor, built in no fixed order relative to the globals of other source files, so neither
// function may be called from a static initializer elsewhere.
const CStringVariant kServer("net.vyr.Tolvex.SimulatedServer");

// The buffer is asked of a local copy, and the std::string is made before that copy is destroyed,
// so the caller never holds a pointer into it. A null buffer becomes an empty string, since a
// std::string must not be built from null; the two cases look the same to the caller.
std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

// Spells the value out because the expected texts do: a row says "true", while
// std::to_string(true) would give "1".
std::string Flag(bool value) { return value ? "true" : "false"; }

// A step of an operation failed: the operation stops there, as a host's code would, so that
// the case reports that step's error.
bool Failed() { return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0; }
// Takes the widest type, so that counts, flags, enum values and 64-bit sizes are all printed by
// one rule: 1LL << 40 arrives whole and prints as 1099511627776.
std::string Number(long long value) { return std::to_string(value); }

// Makes the string type explicit at the call. This matters with overloaded setters: a bare literal
// prefers a bool parameter to a class one, because pointer to bool is a standard conversion and
// literal to CStringVariant a user-defined one.
CStringVariant S(const char* text) { return CStringVariant(text); }

// Reads a node that an operation left in the Scene. An empty optional and an invalid proxy both
// give "<no node>", which matches no expected name, so a row that got nothing back fails with a
// readable text instead of dereferencing an empty optional.
std::string NameOf(std::optional<CNode>& node) {
  return node && node->IsValid() ? Narrow(node->GetName()) : "<no node>";
}

// Does for plain objects what NameOf does for nodes, but compares the object's ToString, so the
// expected text is how the Java side prints it: a list of "one" and 2 reads "[one, 2]".
std::string TextOf(std::optional<CTolvexBaseObject>& object) {
  return object && object->IsValid() ? Narrow(object->ToString()) : "<no object>";
}

// The file node that many rows start from. It comes through FindNode, not through a project and a
// log-in, so these rows need neither. If nothing is found, s.node is an invalid CNode.
void Media(Scene& s) { s.node = FindNode("Demo", "media/a.mxf"); }
// Fills s.folder and leaves s.node alone, so that a setup can call Media as well and hold the file
// and its folder at the same time, as TwoNodes does.
void MediaFolder(Scene& s) { s.folder = FindNode("Demo", "media"); }
// Only constructs the project proxy; it logs nobody in. Rows about logging in start from here,
// while rows that need a session use LoggedIn.
void Newsroom(Scene& s) { s.project.emplace(S("localhost"), S("Newsroom")); }
// Fills s.user for the calls that dereference it, so it has to run before any Login, Logon,
// GetServerNode or SetUserAuthentication that is given the user. The name EDITOR is also what the
// rows expect back from GetUserNameA and GetCurrentUser.
void Editor(Scene& s) {
  // A clear password travels after a carriage return.
  s.user.emplace(S("EDITOR"), CStringVariant((std::string("\r") + kPassword).c_str()));
}
// Both optionals must be filled before Login, which dereferences them. The session it opens is
// part of the setup, so rows such as GetProjectGUID exercise their own call and not the log-in.
void LoggedIn(Scene& s) {
  Newsroom(s);
  Editor(s);
  s.project->Login(*s.user);
}
// Makes the key for the property that media/a.mxf starts with ("first cut"). It goes to s.key; a
// row that needs a second key uses s.otherKey.
void Comment(Scene& s) { s.key.emplace(S("Comment")); }
// The setup of rows whose operation makes its own objects, or calls only static methods or the
// main object.
void Nothing(Scene&) {}

// Local files of the rows: in a folder of this process, removed when it ends.
std::string LocalFile(const char* name) {
  namespace fs = std::filesystem;
  // Ties the folder's life to one object: the constructor creates it, the destructor removes it
  // with its contents. The path member is initialised before the constructor's body runs, so
  // create_directories already has the full name.
  struct Folder {
    // The random suffix keeps processes apart. Cases run in child processes of their own, and with
    // a fixed name one of them could overwrite or remove the in.bin another is still using.
    fs::path path = fs::temp_directory_path() /
                    ("fault-matrix-files-" + std::to_string(std::random_device()()));
    Folder() { fs::create_directories(path); }
    // The error_code form reports a failed removal in ec instead of throwing. A destructor is
    // noexcept by default, so a filesystem exception leaving it would end the process.
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  // Created by the first call and destroyed at normal exit, so a process whose rows use no local
  // file makes no folder. Later calls share it, which lets a setup and a check name the same file.
  static const Folder folder;
  // Only forms the path; no file is created. The same name gives the same path within a process,
  // so input and output need different names, as in.bin and out.bin have.
  return (folder.path / name).string();
}
// A local file as the bridge opens it (the calls that copy a property hand it the path): under
// wine, the Linux path behind the Windows one.
CStringVariant BridgeFile(const std::string& path) {
  // The result is for arguments that go to the bridge. WriteLocal and ReadLocal open the file in
  // this process and take the path that LocalFile returned, so the rows keep that one in
  // s.localPath and convert it only at the call.
  return CStringVariant(zembrix::refbridge::RefBridge::BridgePath(path).c_str());
}
// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and the
// file closed before the next call asks the bridge to read it.
void WriteLocal(const std::string& path, const char* text) { std::ofstream(path) << text; }
std::string ReadLocal(const std::string& path) {
  std::ifstream in(path);
  // Copies the file up to its end, the empty braces being the end iterator. A file that could not
  // be opened gives an empty string and no exception, so a property that was never written out
  // shows as a text other than "thumbnail".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves the file in s.node and the folder in s.folder besides returning them. The order is part
// of the contract: the iterator rows expect "a.mxf" at the first position and "media" after one
// GotoNext.
CVariantArray TwoNodes(Scene& s) {
  Media(s);
  MediaFolder(s);
  CVariantArray nodes;
  nodes.Add(CVariant(s.node));
  nodes.Add(CVariant(s.folder));
  return nodes;
}
// Makes the collection in the setup, for rows that test what is done with a collection and not its
// construction.
void TwoNodeCollection(Scene& s) { s.collection.emplace(TwoNodes(s)); }

// A dependency of Demo media/a.mxf on media/b.wav, added to the node.
void NodeDependency(Scene& s) {
  // The key made here is not used by this function but by the rows built on it, which pass s.node,
  // s.dependency and *s.key together to the property calls.
  Media(s);
  Comment(s);
  s.moniker.emplace(FindNode("Demo", "media/b.wav"));
  // The moniker has to exist first, as the constructor is given its value. Payload, type and usage
  // are what later rows read back, so a changed text here also changes the expected text of
  // CDependency::GetUsage.
  s.dependency.emplace(*s.moniker, S("payload"), static_cast<CDependency::eDependencyTypes>(1),
                       S("usage"));
  // Attaches the dependency before the operation runs: the property calls name the dependency and
  // the node that has it, so both sides must already know each other.
  s.node.AddDependency(*s.dependency);
}
void DependencyProperty(Scene& s) {
  NodeDependency(s);
  s.dependency->SetProperty(s.node, *s.key, S("main"));
}
void Dependencies(Scene& s) {
  // Prepares a list holding one dependency but does not attach it. CNode::AddDependencies attaches
  // it as its operation and expects a count of 1; the setup of CNode::RemoveDependencies attaches
  // it first and expects 0 at the end.
  Media(s);
  s.moniker.emplace(FindNode("Demo", "media/b.wav"));
  s.dependency.emplace(*s.moniker, S("payload"), static_cast<CDependency::eDependencyTypes>(1));
  s.objects.emplace();
  s.objects->Add(*s.dependency);
}

// vault-a serves the rows that only read a server's names, address and versions.
void ServerA(Scene& s) { s.server = CQRKFactory::GetQRKMain()->FindServer(S("vault-a")); }
// vault-b serves the rows that log in and out, which keeps their session apart from the server
// that the reading rows look at.
void ServerB(Scene& s) { s.server = CQRKFactory::GetQRKMain()->FindServer(S("vault-b")); }
// A read of a check through the library's inner layer, which has no exception framework: its
// failure (the connection a drop right after the answer closed) is recorded as the thread's last
// error, as an exported call would record it, instead of ending the process.
template <class T, class Read>
T Recorded(Read&& read, T fallback) {
  try {
    // The result type T is deduced from the fallback, so the fallback must have exactly the type
    // wanted: false for a bool, std::string() and not "" for a text. Exceptions of other types
    // than the two caught here pass through to the caller.
    return read();
  } catch (const CVyrInternalJavaException& e) {
    // A failure raised by Java code and one raised by the library are separate types with separate
    // mappings. Both end as the thread's last error, where Failed and the case can see them.
    CVyrExceptionHandler::GetInstance()->MapInternalJavaException(e);
  } catch (const CVyrInternalQRKException& e) {
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(e, false, true);
  }
  // A fallback may equal a right answer: after a drop LoggedInAtServer gives false, which is also
  // what the Logout row expects. Only the recorded error tells the two apart, so the value must
  // not be judged without it.
  return fallback;
}

// Asks the Java server object itself whether it is logged in, going past the exported classes.
// s.server must be filled, as it is dereferenced to reach the handle.
bool LoggedInAtServer(Scene& s) {
  return Recorded(
      [&] {
        // Declared inside the lambda, so that when the call throws, the guard is destroyed during
        // unwinding, before Recorded's handler runs and maps the error.
        CAutoConnection connection;
        return ProxyAccess::Handle(*s.server)->CallMethod(connection.GetConnection(),
                                                          CVyrJniMethod<bool>("isLoggedIn", ""));
      },
      false);
}

// Fills s.workspace without adding a project. The AddProject row starts from this state and
// expects a count of 1 after its own call.
void Workspace(Scene& s) { s.workspace = CQRKFactory::GetQRKMain()->GetWorkspaceNode(); }
void WorkspaceWithDemo(Scene& s) {
  Workspace(s);
  // Adds one project, so the count row expects "1" and the removal row "true|0". The workspace has
  // to be fetched first, since the call goes through it.
  s.project = s.workspace->AddProject(S("localhost"), S("Demo"));
}

// Reads back through a static Java method what LogServerActivity set, so that the row can check a
// call that returns nothing itself. A failed read gives an empty text and a recorded error.
std::string ServerActivityLog() {
  return Recorded(
      [] {
        CAutoConnection connection;
        // The method description is built once, on the first call, and reused after that; the
        // connection is taken anew for each call.
        static const CVyrJniMethod<CStringVariant> get("getServerActivityLog", "");
        return Narrow(CallStaticMethod(connection.GetConnection(), get,
                                       CStringVariant("net.vyr.console.qrk.QRKHelper")));
      },
      std::string());
}


// A Probe run on Demo media/a.mxf that reports every kind of call event: one local file, and
// the overwrite question.
void ProbeRun(Scene& s) {
  // Expects s.probe to exist already, with its reader installed: the setup in EventRow does both
  // first. This part prepares the node, the command and the handler but does not run the command.
  Media(s);
  s.command.emplace(S("Probe"));
  // This path makes the run report a file operation. The CFileOperationEvent::GetDestination row
  // expects the same text back, so the two must change together.
  s.command->SetLocalPath(S("LocalFile"), S("/media/in/a.mxf"));
  // With the policy at ASK the run puts its overwrite question to the user listener. The
  // CUserEvent rows depend on it: with no question NotifyUser would not be called and their reader
  // would never run.
  s.command->SetPolicy(S("OverwritePolicy"), S("ASK"));
  s.handler = std::make_unique<CResponseHandler>();
  // One probe object is registered for all three kinds of event, whichever kind the row reads, so
  // the event rows go through the same run. The probe stays owned by the Scene and has to live as
  // long as the handler may call it.
  s.handler->RegisterOperationListener(*s.probe);
  s.handler->RegisterFileOperationListener(*s.probe);
  s.handler->RegisterUserListener(*s.probe);
}

std::string RunProbe(Scene& s) {
  // The callbacks come while this call is in progress, and the handler is lent, not handed over.
  // When it returns, the probe already holds what its reader saw or the failure it met.
  s.variant = s.node.RunCommand(s.handler.get(), *s.command);
  // The listener caught what its accessor threw, as a host's would; it reaches the case as the
  // host would pass it on once the command is back, so that its class is checked.
  if (s.probe->thrown) std::rethrow_exception(s.probe->thrown);
  // An error of the command itself takes precedence. Only when the command ended without one is
  // the reader's error looked at; otherwise a failure met inside the callback would go unnoticed,
  // because the command as a whole succeeded.
  if (!Failed() && s.probe->failure.GetErrorCode() != 0) {
    // Makes the failure kept by the probe the thread's last error again, so the case finds it in
    // the same place as the error of a plain call.
    CVyrExceptionHandler::GetInstance()->MapException(s.probe->failure);
  }
  // What the listener read, also after a failure that was only recorded: the case's code tells
  // whether the run failed.
  return s.probe->seen;
}

// Each a few rows to its shard: every case runs the whole command with its callbacks.
template <class Event>
Row EventRow(const char* operation, const char* group,
             std::function<std::string(Event&)> reader, const char* expected) {
  // Builds a row from a single accessor. The reader is captured by value, because the row stays in
  // the table long after the arguments of this function are gone. The operation is RunProbe, and
  // there is no separate check, since the event can be read only during the callback.
  return {operation, group,
          [reader](Scene& s) {
            // A new probe per case: the flag that it has read, the text and the failure of an
            // earlier run must not carry over, or ReadOnce would return at once.
            s.probe = std::make_unique<EventProbe>();
            // if constexpr is needed for this to compile, as a reader taking one event type cannot
            // be assigned to the function of another. The two functions not chosen stay empty, and
            // ReadOnce skips an empty reader.
            if constexpr (std::is_same_v<Event, COperationEvent>) s.probe->operation = reader;
            if constexpr (std::is_same_v<Event, CFileOperationEvent>) {
              s.probe->fileOperation = reader;
            }
            if constexpr (std::is_same_v<Event, CUserEvent>) s.probe->user = reader;
            // Comes last, because it registers the probe made above.
            ProbeRun(s);
          },
          RunProbe, {}, expected};
}

// Runs the row's reader on the first matching event and stores the outcome in the probe. Both ways
// a call can fail are covered, a recorded last error and a thrown exception, so the same rows work
// with exceptions off or on.
template <class Event, class Reader>
std::string ReadOnce(EventProbe& probe, const Reader& reader, Event& event) {
  // A run may report several events of one kind. Reading only the first keeps the number of
  // accessor calls at one and the text fixed: GetProgress expects "0", which a later progress
  // event need not give.
  if (probe.read || !reader) return std::string();
  // Set before the read, not after it, so a reader that fails is not tried again on the next
  // event, which would call the accessor twice and could hide the first failure.
  probe.read = true;
  // Without this, an error left from before the callback would be taken for the accessor's own
  // when the last error is copied below.
  CVyrExceptionHandler::GetInstance()->ClearLastException();
  try {
    // If the accessor throws, the assignment does not happen and seen keeps its former value.
    probe.seen = reader(event);
    // Copied at once, since later calls on this thread may change the last error before the
    // command returns. With a clean read the copy has error code 0, which RunProbe takes as no
    // failure.
    probe.failure = CVyrExceptionHandler::GetInstance()->GetLastException();
  } catch (const CVyrException& e) {
    // With exceptions on, the listener keeps its failure as a host's would, for the run.
    probe.failure = e;
    // Keeps the exception with its actual class, which the copy in failure would cut down to the
    // base class. RunProbe rethrows it once the command is back, so it does not run up through the
    // callback.
    probe.thrown = std::current_exception();
  }
  return probe.seen;
}

}  // namespace

// The outcome stays in the probe, so the return value of ReadOnce is not needed here. In rows that
// read another kind of event the operation function is empty and the callback only answers 0.
std::int32_t EventProbe::OperationStarted(COperationEvent& event) {
  ReadOnce(*this, operation, event);
  return 0;
}
// Called for the file named by LocalFile. The destination, length and progress rows read their
// value from the first such call.
std::int32_t EventProbe::FileOperationStarted(CFileOperationEvent& event) {
  ReadOnce(*this, fileOperation, event);
  return 0;
}
std::int32_t EventProbe::NotifyUser(CUserEvent& event) {
  ReadOnce(*this, user, event);
  // Answers the overwrite question with 1, the number that the CUserEvent::GetDefaultOption row
  // expects as the default. The answer does not depend on the read, so the command goes on even
  // when the accessor failed.
  return 1;
}

namespace {
}  // namespace

// Gets a node straight from the simulated server by project and path. Inner-layer exceptions are
// not caught here; the table calls it from setup steps only, so they end the setup and are not
// taken for an error of the operation. An empty path gives the project's own node.
CNode FindNode(const char* project, const char* path) {
  CAutoConnection connection;
  static const CVyrJniMethod<CJObjectPtr> find("find", "TT");
  const CJObjectPtr node = CallStaticMethod(connection.GetConnection(), find, kServer,
                                            CVyrJniVariant(project), CVyrJniVariant(path));
  // A path that leads nowhere is not an error: the caller gets a default CNode, whose IsValid it
  // can ask.
  return node.IsValid() ? ProxyAccess::Adopt<CNode>(node) : CNode();
}

// The rows need a known starting state. After CNode::SetProperty the comment reads "second cut",
// while CNode::GetProperty expects "first cut"; in the same way a renamed node would break
// CNode::GetDisplayName.
void ResetServer() {
  CAutoConnection connection;
  static const CVyrJniVoidMethod reset("reset", "");
  CallStaticMethod(connection.GetConnection(), reset, kServer);
}

// One row per operation (overloads share the row of their most common form). Operations that
// change the server are here as well: the matrix checks that none is executed twice.
const std::vector<Row>& Rows() {
  // Built on the first call and shared from then on; as the vector is const, references to its
  // rows stay valid. The expected text is the operation's, a bar, then the check's: SetProperty
  // returns "true", its check reads "second cut", giving "true|second cut". An empty operation
  // text leaves out the bar, and empty braces mean there is no check.
  static const std::vector<Row> rows = {
      // Nodes.
      {"CNode::GetName", "node", Media, [](Scene& s) { return Narrow(s.node.GetName()); }, {},
       "a.mxf"},
      {"CNode::GetDisplayName", "node", Media,
       [](Scene& s) { return Narrow(s.node.GetDisplayName()); }, {}, "A (main take)"},
      {"CNode::GetPath", "node", Media, [](Scene& s) { return Narrow(s.node.GetPath()); }, {},
       "media/a.mxf"},
      {"CNode::GetChildCount", "node", MediaFolder,
       [](Scene& s) { return Number(s.folder.GetChildCount()); }, {}, "2"},
      {"CNode::GetChild", "node", MediaFolder,
       [](Scene& s) {
         // Only stores the node and returns no text. Reading its name is a bridge call of its own,
         // tested by the GetName row, so it belongs to the check; done here, it would add its
         // commands and failures to those of GetChild.
         s.resultNode = s.folder.GetChild(S("b.wav"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "b.wav"},
      {"CNode::GetParent", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetParent();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "media"},
      {"CNode::GetProjectNode", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetProjectNode();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Demo"},
      {"CNode::GetHistoryFolder", "node", Media,
       [](Scene& s) {
         s.resultNode = s.node.GetHistoryFolder();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Vyr:History"},
      {"CNode::GetFlags", "node", Media, [](Scene& s) { return Number(s.node.GetFlags()); }, {},
       "33"},
      {"CNode::IsFile", "node", Media, [](Scene& s) { return Flag(s.node.IsFile()); }, {},
       "true"},
      {"CNode::IsFolder", "node", MediaFolder,
       [](Scene& s) { return Flag(s.folder.IsFolder()); }, {}, "true"},
      {"CNode::IsCheckedOut", "node", Media,
       [](Scene& s) { return Flag(s.node.IsCheckedOut()); }, {}, "false"},
      {"CNode::UpdateIfNeeded", "node", Media,
       [](Scene& s) { return Flag(s.node.UpdateIfNeeded(true)); }, {}, "true"},

      // Properties.
      {"CNode::GetProperty", "property", Media,
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"))); }, {}, "first cut"},
      {"CNode::SetProperty", "property", Media,
       [](Scene& s) { return Flag(s.node.SetProperty(S("Comment"), S("second cut"))); },
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"))); },
       "true|second cut"},
      {"CNode::RemoveProperty", "property",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) { return Flag(s.node.RemoveProperty(*s.key)); },
       [](Scene& s) { return Narrow(s.node.GetProperty(S("Comment"), S("<none>"))); },
       "true|<none>"},
      {"CNode::GetVersionNumber", "property", Media,
       [](Scene& s) { return Number(s.node.GetVersionNumber()); }, {}, "12"},
      {"CNode::GetProperties", "property", Media,
       [](Scene& s) {
         // The map holds three entries: Comment, Approved and Duration, the keys that the typed
         // getters of CPropertyMap read in later rows. A property added to this node on the server
         // would change the count here and in the GetSize and GetKeys rows.
         s.map = s.node.GetProperties();
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "3"},
      {"CNode::FlushAllProperties", "property", Media,
       [](Scene& s) {
         // There is no result to compare, so a fixed word shows that the call came back. Whether
         // it failed is seen from the last error, not from this text.
         s.node.FlushAllProperties();
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CPropertyKey::CPropertyKey", "property", Nothing,
       [](Scene& s) {
         // emplace runs the constructor inside the operation, so the commands it sends count as
         // the operation's own. In the rows that only use a key, the same line stands in the
         // setup.
         s.key.emplace(S("Comment"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.key->GetPropertyName()); }, "Comment"},
      {"CPropertyKey::GetPropertyName", "property", Comment,
       [](Scene& s) { return Narrow(s.key->GetPropertyName()); }, {}, "Comment"},
      {"CPropertyMap::CPropertyMap", "property", Nothing,
       [](Scene& s) {
         s.map.emplace();
         return std::string();
       },
       [](Scene& s) { return Flag(s.map->IsValid()); }, "true"},
      {"CPropertyMap::Add", "property",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
       },
       [](Scene& s) {
         s.map->Add(*s.key, S("x"));
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "1"},
      {"CPropertyMap::GetString", "property",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) { return Narrow(s.map->GetString(*s.key)); }, {}, "x"},

      // Objects and values.
      {"CTolvexBaseObject::CreateObject", "object", Nothing,
       [](Scene& s) {
         s.result = CTolvexBaseObject::CreateObject(S("java.util.ArrayList"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[]"},
      {"CTolvexBaseObject::ToString", "object", Media,
       [](Scene& s) { return Narrow(s.node.ToString()); }, {}, "a.mxf"},
      {"CTolvexBaseObject::IsInstanceOf", "object", Media,
       [](Scene& s) { return Flag(s.node.IsInstanceOf(S("net.vyr.Tolvex.Node"))); }, {}, "true"},
      {"CTolvexBaseObject::GetJavaClassPath", "object", Media,
       [](Scene& s) { return Narrow(s.node.GetJavaClassPath()); }, {},
       "net.vyr.Tolvex.FileNode"},
      {"CTolvexBaseObject::GetBeanProperty", "object", Media,
       [](Scene& s) {
         s.variant = s.node.GetBeanProperty(S("name"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.variant->GetString()); }, "a.mxf"},
      {"CVariantArray::ToJavaList", "object", Nothing,
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         // Braces with an explicit std::int64_t settle which type the variant holds; a plain 2
         // would be an int. Java prints the mixed list as "[one, 2]", which checks the order and
         // both kinds of value at once.
         values.Add(CVariant(std::int64_t{2}));
         s.result = values.ToJavaList();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[one, 2]"},

      // Commands.
      {"CCommandObject::CCommandObject", "command", Nothing,
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         return std::string();
       },
       [](Scene& s) { return Flag(s.command->IsValid()); }, "true"},
      {"CCommandObject::Set", "command", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->Set(S("Comment"), S("hello"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetString(S("Comment"))); }, "hello"},
      {"CCommandObject::GetString", "command",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Comment"), S("hello"));
       },
       [](Scene& s) { return Narrow(s.command->GetString(S("Comment"))); }, {}, "hello"},
      {"CTolvexBaseObject::RunCommand", "command",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Comment"), S("hello"));
       },
       [](Scene& s) {
         // Runs without a handler, so nobody can answer a question; the expected text therefore
         // ends in answer=-1. The rest of it shows that the parameter and the node reached the
         // command.
         s.variant = s.node.RunCommand(nullptr, *s.command);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.variant->GetString()); },
       "Comment=hello;node=a.mxf;answer=-1"},
      {"CQRKMain::RunCommand", "command", [](Scene& s) { s.command.emplace(S("GetProjects")); },
       [](Scene& s) {
         s.variant = CQRKFactory::GetQRKMain()->RunCommand(nullptr, *s.command);
         return std::string();
       },
       [](Scene& s) { return Number(s.variant->GetVariantArray().GetSize()); }, "5"},

      // Collections and monikers.
      {"CNodeCollection::CNodeCollection", "collection",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
       },
       [](Scene& s) {
         // The nodes are found in the setup, but array and collection are made here, as the
         // constructor is what this row tests.
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CNodeCollection::Begin", "collection",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
       },
       [](Scene& s) {
         // Walks the whole collection and stops at the first failed step. The loop condition asks
         // Failed twice: first for Begin or the step before, so that a broken iterator is not
         // compared, then for End and the comparison, so that the body does not run on their
         // failure.
         std::string names;
         for (CNodeCollectionIterator it = s.collection->Begin();
              !Failed() && it != s.collection->End() && !Failed(); ++it) {
           const CNode node = it.GetNode();
           // Checked before GetName, since a further call on the thread could replace the error of
           // GetNode and the case would report the wrong step.
           if (Failed()) break;
           const std::string name = Narrow(node.GetName());
           if (Failed()) break;
           // The comma goes in front of each name but the first: "a.mxf", then "a.mxf,media".
           // After a failure the names gathered so far are still returned, and the last error
           // shows that the list is incomplete.
           names += (names.empty() ? "" : ",") + name;
         }
         return names;
       },
       {}, "a.mxf,media"},
      {"CObjectMoniker::CObjectMoniker", "collection", Media,
       [](Scene& s) {
         // The expected moniker ends in #3, while the one of media/b.wav ends in #7, so the text
         // shows which of the two nodes it was made from.
         s.moniker.emplace(s.node);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.moniker->ToString()); },
       "vyr://localhost/Demo/media/a.mxf#3"},
      {"CObjectMoniker::ToString", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(s.node);
       },
       [](Scene& s) { return Narrow(s.moniker->ToString()); }, {},
       "vyr://localhost/Demo/media/a.mxf#3"},
      {"CObjectMoniker::Resolve", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(s.node);
       },
       [](Scene& s) {
         s.resultNode = s.moniker->Resolve();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CNode::AddDependency", "collection",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
       },
       [](Scene& s) {
         // The answer and the effect are both compared: true from the call, then one dependency
         // counted on the node. The GetDependencies row shows that the count starts at 0.
         return Flag(s.node.AddDependency(*s.moniker, S("payload"),
                                          static_cast<CDependency::eDependencyTypes>(1)));
       },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|1"},
      {"CNode::GetDependencies", "collection", Media,
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, {}, "0"},

      // Listeners and handlers.
      {"CResponseHandler::RegisterOperationListener", "listener",
       [](Scene& s) { s.handler = std::make_unique<CResponseHandler>(); },
       [](Scene& s) {
         s.handler->RegisterOperationListener(s.listener);
         return std::string("registered");
       },
       {}, "registered"},
      {"CResponseHandler::UnregisterOperationListener", "listener",
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         // Registering belongs to the setup, so that the operation has a listener to take away and
         // covers the unregistering alone.
         s.handler->RegisterOperationListener(s.listener);
       },
       [](Scene& s) {
         s.handler->UnregisterOperationListener();
         return std::string("unregistered");
       },
       {}, "unregistered"},
      {"CQRKMain::RegisterListener", "listener",
       [](Scene& s) { s.nodeListener = std::make_unique<CNodeListener>(); },
       [](Scene& s) {
         // The listener is passed as a plain pointer and stays owned by the Scene's unique_ptr, so
         // it must not be reset while it is registered.
         return Flag(CQRKFactory::GetQRKMain()->RegisterListener(s.nodeListener.get()));
       },
       {}, "true"},

      // Projects, log-in, servers.
      {"CProjectNode::CProjectNode", "project", Nothing,
       [](Scene& s) {
         Newsroom(s);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.project->GetServerName()); }, "localhost"},
      {"CProjectNode::Login", "project",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) { return Flag(s.project->Login(*s.user)); },
       [](Scene& s) { return Flag(s.project->IsConnected()); }, "true|true"},
      {"CProjectNode::Logout", "project", LoggedIn,
       [](Scene& s) { return "logout=" + Flag(s.project->Logout()); },
       [](Scene& s) { return "connected=" + Flag(s.project->IsConnected()); }, "logout=true|connected=false"},
      {"CProjectNode::IsConnected", "project", LoggedIn,
       [](Scene& s) { return Flag(s.project->IsConnected()); }, {}, "true"},
      {"CProjectNode::GetProjectGUID", "project", LoggedIn,
       [](Scene& s) { return Narrow(s.project->GetProjectGUID()); }, {},
       "5a454d42-4e45-5753-524f-4f4d00000001"},
      {"CProjectNode::GetNodeFromPath", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetNodeFromPath(S("media/Interview.aaf"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Interview.aaf"},
      {"CProjectNode::GetSpecialFolder", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetSpecialFolder(CProjectNode::eFolderUsers);
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "Users"},
      {"CProjectNode::GetCurrentUser", "project", LoggedIn,
       [](Scene& s) {
         s.resultNode = s.project->GetCurrentUser();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "EDITOR"},
      {"CUserAuthentication::CUserAuthentication", "project", Nothing,
       [](Scene& s) {
         Editor(s);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "EDITOR"},
      {"CProjectNode::GetServerNode", "project",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) {
         // Works on a project that is not logged in: the user is given with the call. The setup
         // therefore stops at Newsroom and Editor.
         s.server = s.project->GetServerNode(*s.user);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.server->GetServerName()); }, "localhost"},

      // More of nodes.
      {"CNode::IsAbstractAsset", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsAbstractAsset()); }, {}, "false"},
      {"CNode::IsDeletedItem", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsDeletedItem()); }, {}, "false"},
      {"CNode::IsHistory", "node2", Media, [](Scene& s) { return Flag(s.node.IsHistory()); }, {},
       "false"},
      {"CNode::IsLabel", "node2", Media, [](Scene& s) { return Flag(s.node.IsLabel()); }, {},
       "false"},
      {"CNode::IsLink", "node2", Media, [](Scene& s) { return Flag(s.node.IsLink()); }, {}, "false"},
      {"CNode::IsLocked", "node2", Media, [](Scene& s) { return Flag(s.node.IsLocked()); }, {},
       "false"},
      {"CNode::IsRestorable", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsRestorable()); }, {}, "false"},
      {"CNode::IsSystemObject", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsSystemObject()); }, {}, "false"},
      {"CNode::IsTrashcanFolder", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsTrashcanFolder()); }, {}, "false"},
      {"CNode::IsUser", "node2", Media, [](Scene& s) { return Flag(s.node.IsUser()); }, {}, "false"},
      {"CNode::IsUserGroup", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsUserGroup()); }, {}, "false"},
      {"CNode::IsVersion", "node2", Media, [](Scene& s) { return Flag(s.node.IsVersion()); }, {},
       "false"},
      {"CNode::IsVersionControlFile", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsVersionControlFile()); }, {}, "false"},
      {"CNode::IsVersionControlFolder", "node2", Media,
       [](Scene& s) { return Flag(s.node.IsVersionControlFolder()); }, {}, "false"},
      {"CNode::IsVirtual", "node2", Media, [](Scene& s) { return Flag(s.node.IsVirtual()); }, {},
       "false"},
      {"CNode::GetLocalPath", "node2", Media,
       [](Scene& s) { return Narrow(s.node.GetLocalPath()).empty() ? "empty" : "a path"; }, {},
       "a path"},
      {"CNode::ExistsLocalCopy", "node2", Media,
       [](Scene& s) { return Flag(s.node.ExistsLocalCopy()); }, {}, "true"},
      {"CNode::CompareLocalAndServerTime", "node2", Media,
       [](Scene& s) { return Number(s.node.CompareLocalAndServerTime()); }, {}, "2"},
      {"CNode::GetPreviewURL", "node2", Media,
       [](Scene& s) { return Narrow(s.node.GetPreviewURL(64, 48)); }, {}, "preview://Demo/3?width=64&height=48"},

      // More of properties.
      {"CNode::FlushProperty", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.node.FlushProperty(*s.key);
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CNode::FlushProperties", "property2", Media,
       [](Scene& s) {
         CVariantArray keys;
         // This call takes property names as strings in variants, unlike the dependency calls
         // further down, which take key objects in a CObjectArray.
         keys.Add(CVariant(CStringVariant("Comment")));
         s.node.FlushProperties(keys);
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CPropertyKey::GetFlags", "property2", Comment,
       [](Scene& s) { return Number(s.key->GetFlags()); }, {}, "17"},
      {"CPropertyKey::DeriveKey", "property2", Comment,
       [](Scene& s) {
         s.result = s.key->DeriveKey(1, 0);
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "Comment[1]"},
      {"CPropertyKey::Equals", "property2",
       [](Scene& s) {
         // Two separate key objects of one name, so a true result shows that keys are compared by
         // what they name and not by object identity.
         Comment(s);
         s.otherKey.emplace(S("Comment"));
       },
       [](Scene& s) { return Flag(s.key->Equals(*s.otherKey)); }, {}, "true"},
      {"CPropertyMap::GetSize", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, {}, "3"},
      {"CPropertyMap::IsEmpty", "property2", [](Scene& s) { s.map.emplace(); },
       [](Scene& s) { return Flag(s.map->IsEmpty()); }, {}, "true"},
      {"CPropertyMap::GetBool", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         s.key.emplace(S("Approved"));
       },
       [](Scene& s) { return Flag(s.map->GetBool(*s.key)); }, {}, "true"},
      {"CPropertyMap::GetInt64", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         s.key.emplace(S("Duration"));
       },
       [](Scene& s) { return Number(s.map->GetInt64(*s.key)); }, {}, "5000"},
      {"CPropertyMap::GetKeys", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
       },
       [](Scene& s) { return Number(s.map->GetKeys().GetSize()); }, {}, "3"},
      {"CPropertyMap::GetObjectA", "property2",
       [](Scene& s) {
         Media(s);
         s.map = s.node.GetProperties();
         Comment(s);
       },
       [](Scene& s) {
         s.result = s.map->GetObjectA(*s.key);
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "first cut"},
      {"CPropertyMap::Remove", "property2",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         // The entry is needed for the check to mean something: an empty map has size 0 before
         // Remove as well as after it.
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) {
         s.result = s.map->Remove(*s.key);
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "0"},
      {"CPropertyMap::Clear", "property2",
       [](Scene& s) {
         s.map.emplace();
         Comment(s);
         s.map->Add(*s.key, S("x"));
       },
       [](Scene& s) {
         s.map->Clear();
         return std::string();
       },
       [](Scene& s) { return Number(s.map->GetSize()); }, "0"},
      {"CNode::GetPropertyOutputStream", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         return std::string();
       },
       [](Scene& s) {
         // Validity is read before Close, so the text describes the stream as the operation opened
         // it, and closing it here leaves nothing open when the check ends.
         const bool valid = s.stream->IsValid();
         s.stream->Close();
         return Flag(valid);
       },
       "true"},
      // A stream is bound to the connection of the thread that opened it: the operation opens
      // its own.
      {"COutputStream::Write", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         // After a failed open there is nothing to write to. Returning here, and again after
         // Write, keeps the error of the step that failed; the word "written" is reached only when
         // opening and writing both went through.
         if (Failed()) return std::string();
         const unsigned char bytes[] = {'n', 'e', 'w'};
         // The count must match the array, which holds three bytes and no terminating zero.
         s.stream->Write(bytes, 3);
         if (Failed()) return std::string();
         s.stream->Close();
         return std::string("written");
       },
       {}, "written"},
      {"COutputStream::Close", "property2",
       [](Scene& s) {
         Media(s);
         Comment(s);
       },
       [](Scene& s) {
         s.stream = s.node.GetPropertyOutputStream(*s.key);
         if (Failed()) return std::string();
         s.stream->Close();
         return std::string("closed");
       },
       {}, "closed"},

      // More of commands.
      {"CCommandObject::Add", "command2", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         // Add appends to a list parameter, where Set gives a single value. One call gives an
         // array of size 1 here; the GetStringArray row calls it twice and expects 2.
         s.command->Add(S("Tags"), S("red"));
         return std::string();
       },
       [](Scene& s) { return Number(s.command->GetStringArray(S("Tags")).GetSize()); }, "1"},
      {"CCommandObject::GetBool", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Enabled"), true);
       },
       [](Scene& s) { return Flag(s.command->GetBool(S("Enabled"))); }, {}, "true"},
      {"CCommandObject::GetInt", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Set(S("Count"), 7);
       },
       [](Scene& s) { return Number(s.command->GetInt(S("Count"))); }, {}, "7"},
      {"CCommandObject::GetInt64", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         // The value needs more than 32 bits: 2 to the power of 40 is 1099511627776, and cut to 32
         // bits it would be 0, so a narrowing on the way there or back cannot go unseen. The LL
         // suffix matters too, as shifting a 32-bit int by 40 is undefined.
         s.command->Set(S("Size"), 1LL << 40);
       },
       [](Scene& s) { return Number(s.command->GetInt64(S("Size"))); }, {}, "1099511627776"},
      {"CCommandObject::GetStringArray", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->Add(S("Tags"), S("red"));
         s.command->Add(S("Tags"), S("blue"));
       },
       [](Scene& s) { return Number(s.command->GetStringArray(S("Tags")).GetSize()); }, {}, "2"},
      {"CCommandObject::GetNode", "command2",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), s.node);
       },
       [](Scene& s) {
         s.resultNode = s.command->GetNode(S("Target"));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CCommandObject::GetTolvexBaseObject", "command2",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), s.node);
       },
       [](Scene& s) {
         s.result = s.command->GetTolvexBaseObject(S("Target"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "a.mxf"},
      {"CCommandObject::SetPolicy", "command2", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->SetPolicy(S("OverwritePolicy"), S("ASK"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetPolicyString(S("OverwritePolicy"))); }, "ASK"},
      {"CCommandObject::GetPolicyString", "command2",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->SetPolicy(S("OverwritePolicy"), S("ASK"));
       },
       [](Scene& s) { return Narrow(s.command->GetPolicyString(S("OverwritePolicy"))); }, {},
       "ASK"},
      // More of objects and values.
      {"CTolvexBaseObject::SetBeanProperty", "object2", Media,
       [](Scene& s) {
         // Checked through another accessor: the bean property displayName is what GetDisplayName
         // returns, so the text changes from "A (main take)" to "renamed".
         s.node.SetBeanProperty(S("displayName"), CVariant(CStringVariant("renamed")));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.node.GetDisplayName()); }, "renamed"},
      {"CTolvexBaseObject::Flush", "object2", Media,
       [](Scene& s) {
         s.node.Flush();
         return std::string("flushed");
       },
       {}, "flushed"},
      {"CVariantArray::FromJavaList", "object2",
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         // The list is made in the setup, which leaves only the conversion back to C++ to the
         // operation.
         s.result = values.ToJavaList();
       },
       [](Scene& s) { return Number(CVariantArray::FromJavaList(*s.result).GetSize()); }, {},
       "1"},
      {"CVariantArray::ToJavaArray", "object2", Nothing,
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         // The check asks only whether the object is valid, because Java prints an array as its
         // type and a hash that differs between runs, unlike a list, whose text can be compared.
         // The FromJavaArray row looks at the contents.
         s.result = values.ToJavaArray();
         return std::string();
       },
       [](Scene& s) { return Flag(s.result->IsValid()); }, "true"},
      {"CStringVariantArray::ToJavaList", "object2", Nothing,
       [](Scene& s) {
         CStringVariantArray values;
         values.Add(CStringVariant("one"));
         s.result = values.ToJavaList();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[one]"},
      {"CInt64Time::ConvertToServerTime", "object2", Nothing,
       [](Scene&) {
         CInt64Time time;
         time.SetInt64Time(0, 0);
         return Narrow(time.ConvertToServerTime());
       },
       {}, "1970-01-01T00:00:00Z"},

      // More of collections and dependencies.
      {"CNodeCollection::GetProperties", "collection2",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
         CVariantArray nodes;
         nodes.Add(CVariant(s.node));
         nodes.Add(CVariant(s.folder));
         s.collection.emplace(nodes);
       },
       [](Scene& s) {
         // One key asked of two nodes gives 2, so the size of the result follows the nodes and not
         // the keys.
         CVariantArray keys;
         keys.Add(CVariant(CStringVariant("Comment")));
         return Number(s.collection->GetProperties(keys, false, false).GetSize());
       },
       {}, "2"},
      {"CNode::RemoveDependency", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
         // The dependency is attached as an object that stays in the Scene, and the operation
         // hands the same object to RemoveDependency. The row expects true and an empty list
         // afterwards.
         s.node.AddDependency(*s.dependency);
       },
       [](Scene& s) { return Flag(s.node.RemoveDependency(*s.dependency)); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|0"},
      {"CNode::RemoveAllDependencies", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.node.AddDependency(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Flag(s.node.RemoveAllDependencies()); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|0"},
      {"CNode::GetDependenciesResolved", "collection2",
       [](Scene& s) {
         Media(s);
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.node.AddDependency(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) {
         s.collection = s.node.GetDependenciesResolved();
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CDependency::CDependency", "collection2",
       [](Scene& s) { s.moniker.emplace(FindNode("Demo", "media/b.wav")); },
       [](Scene& s) {
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.dependency->GetPayload()); }, "payload"},
      {"CDependency::GetPayload", "collection2",
       [](Scene& s) {
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Narrow(s.dependency->GetPayload()); }, {}, "payload"},
      {"CDependency::GetType", "collection2",
       [](Scene& s) {
         s.moniker.emplace(FindNode("Demo", "media/b.wav"));
         s.dependency.emplace(*s.moniker, S("payload"),
                              static_cast<CDependency::eDependencyTypes>(1));
       },
       [](Scene& s) { return Number(s.dependency->GetType()); }, {}, "1"},

      // More of listeners.
      {"CResponseHandler::CResponseHandler", "listener", Nothing,
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         return std::string("made");
       },
       {}, "made"},
      {"CResponseHandler::RegisterUserListener", "listener",
       [](Scene& s) { s.handler = std::make_unique<CResponseHandler>(); },
       [](Scene& s) {
         s.handler->RegisterUserListener(s.userListener);
         return std::string("registered");
       },
       {}, "registered"},
      {"CResponseHandler::UnregisterUserListener", "listener",
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         s.handler->RegisterUserListener(s.userListener);
       },
       [](Scene& s) {
         s.handler->UnregisterUserListener();
         return std::string("unregistered");
       },
       {}, "unregistered"},
      {"CNodeListener::CNodeListener", "listener", Nothing,
       [](Scene& s) {
         s.nodeListener = std::make_unique<CNodeListener>();
         return std::string();
       },
       [](Scene& s) { return Flag(s.nodeListener->IsValid()); }, "true"},
      {"CQRKMain::UnregisterListener", "listener",
       [](Scene& s) {
         s.nodeListener = std::make_unique<CNodeListener>();
         // Without this registration there would be nothing to take back, and the row expects the
         // answer true. The same listener object has to be given to both calls.
         CQRKFactory::GetQRKMain()->RegisterListener(s.nodeListener.get());
       },
       [](Scene& s) {
         return Flag(CQRKFactory::GetQRKMain()->UnregisterListener(s.nodeListener.get()));
       },
       {}, "true"},

      // More of projects and servers.
      {"CProjectNode::GetServerName", "project2", Newsroom,
       [](Scene& s) { return Narrow(s.project->GetServerName()); }, {}, "localhost"},
      {"CProjectNode::Logon", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) { return Flag(s.project->Logon(*s.user)); }, {}, "true"},
      {"CProjectNode::GetUsers", "project2", LoggedIn,
       [](Scene& s) {
         s.collection = s.project->GetUsers();
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CProjectNode::SetUserAuthentication", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
       },
       [](Scene& s) {
         // The check logs in without naming a user, so it can succeed as EDITOR only through the
         // authentication set here.
         s.project->SetUserAuthentication(*s.user);
         return std::string();
       },
       [](Scene& s) { return Flag(s.project->Login()); }, "true"},
      {"CProjectNode::GetUserAuthentication", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
         s.project->SetUserAuthentication(*s.user);
       },
       [](Scene& s) {
         // Overwrites the user that the setup made, so the name read by the check comes from the
         // object the project returned.
         s.user = s.project->GetUserAuthentication();
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "EDITOR"},
      {"CUserAuthentication::GetUserNameA", "project2", Editor,
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, {}, "EDITOR"},
      {"CUserAuthentication::GetEncryptedPassword", "project2", Editor,
       [](Scene& s) {
         // Tells only whether there is an encrypted password. Its value stays out of the text,
         // because texts are compared and may be printed, and the matrix demands that no
         // credential is logged.
         return Narrow(s.user->GetEncryptedPassword()).empty() ? "none" : "some";
       },
       {}, "some"},
      {"CServerNode::GetName", "project2",
       [](Scene& s) {
         Newsroom(s);
         Editor(s);
         s.server = s.project->GetServerNode(*s.user);
       },
       [](Scene& s) { return Narrow(s.server->GetName()); }, {}, "localhost"},
      {"CQRKMain::GetWorkspaceNode", "project2", Nothing,
       [](Scene& s) {
         s.result = CQRKFactory::GetQRKMain()->GetWorkspaceNode();
         return std::string();
       },
       [](Scene& s) { return Flag(s.result->IsValid()); }, "true"},
      {"CQRKMain::ConnectToProject", "project2", Nothing,
       [](Scene& s) {
         // Does in one call what LoggedIn does in three steps, and builds the password argument in
         // the same form as Editor, carriage return included.
         s.project = CQRKFactory::GetQRKMain()->ConnectToProject(
             S("localhost"), S("Newsroom"), S("EDITOR"),
             CStringVariant((std::string("\r") + kPassword).c_str()));
         return std::string();
       },
       [](Scene& s) { return Flag(s.project->IsConnected()); }, "true"},
      {"CQRKMain::SetShutdownTimeout", "project2", Nothing,
       [](Scene&) {
         // The number has no meaning of its own; it only has to come back unchanged from
         // GetShutdownTimeout in the check.
         CQRKFactory::GetQRKMain()->SetShutdownTimeout(1234);
         return std::string();
       },
       [](Scene&) { return Number(CQRKFactory::GetQRKMain()->GetShutdownTimeout()); }, "1234"},
      {"CQRKMain::GetJQRKVersion", "project2", Nothing,
       [](Scene&) { return Narrow(CQRKFactory::GetQRKMain()->GetJQRKVersion()); }, {}, "5.0.0.0"},
      {"CQRKMain::FindServers", "project2", Nothing,
       [](Scene&) { return Number(CQRKFactory::GetQRKMain()->FindServers().GetSize()); }, {},
       "2"},

      // Command parameters of the other kinds, read back.
      {"CCommandObject::SetLocalPath", "command3", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->SetLocalPath(S("LocalFile"), S("/media/in/a.mxf"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetLocalPath(S("LocalFile"))); }, "/media/in/a.mxf"},
      {"CCommandObject::AddLocalPath", "command3", [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         s.command->AddLocalPath(S("LocalFile"), S("/media/in/a.mxf"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.command->GetLocalPath(S("LocalFile"))); }, "/media/in/a.mxf"},
      {"CCommandObject::GetLocalPath", "command3",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         s.command->SetLocalPath(S("LocalFile"), S("/media/in/a.mxf"));
       },
       [](Scene& s) { return Narrow(s.command->GetLocalPath(S("LocalFile"))); }, {},
       "/media/in/a.mxf"},
      {"CCommandObject::GetTime", "command3",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         CInt64Time time;
         // The time is given and read back in milliseconds, so 1234567 must return to the last
         // digit; a conversion that kept whole seconds would give 1234000.
         time.SetJavaTime(1234567);
         s.command->Set(S("Time"), time);
       },
       [](Scene& s) { return Number(s.command->GetTime(S("Time")).GetMilliseconds()); }, {},
       "1234567"},
      {"CCommandObject::GetArray", "command3",
       [](Scene& s) {
         s.command.emplace(S("Probe"));
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         values.Add(CVariant(std::int64_t{2}));
         s.command->Set(S("Values"), values);
       },
       [](Scene& s) {
         const CVariantArray values = s.command->GetArray(S("Values"));
         // Element 0 may be read only when there is one. After a failure or with an empty array
         // the text is just the size, "0", which differs from the expected "2:one".
         if (Failed() || values.GetSize() == 0) return Number(values.GetSize());
         return Number(values.GetSize()) + ":" + Narrow(values.Get(0).GetString());
       },
       {}, "2:one"},
      {"CCommandObject::GetNodeCollection", "command3",
       [](Scene& s) {
         TwoNodeCollection(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), *s.collection);
       },
       [](Scene& s) {
         s.collection = s.command->GetNodeCollection(S("Target"));
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CCommandObject::GetPropertyKey", "command3",
       [](Scene& s) {
         Comment(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), *s.key);
       },
       [](Scene& s) {
         // The returned key goes to s.otherKey, so the check cannot read the key of the setup by
         // mistake.
         s.otherKey = s.command->GetPropertyKey(S("Target"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.otherKey->GetPropertyName()); }, "Comment"},
      {"CCommandObject::GetPropertyMap", "command3",
       [](Scene& s) {
         Comment(s);
         s.map.emplace();
         s.map->Add(*s.key, S("x"));
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), *s.map);
       },
       [](Scene& s) {
         // The map of the setup is replaced by the returned one, while s.key stays as it was and
         // serves to look up "x" in it.
         s.map = s.command->GetPropertyMap(S("Target"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.map->GetString(*s.key)); }, "x"},
      {"CCommandObject::GetUserAuthentication", "command3",
       [](Scene& s) {
         Editor(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), *s.user);
       },
       [](Scene& s) {
         s.user = s.command->GetUserAuthentication(S("Target"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "EDITOR"},
      {"CCommandObject::GetStaticField", "command3",
       [](Scene& s) { s.command.emplace(S("Probe")); },
       [](Scene& s) {
         // Reads the Java constant Boolean.TRUE, whose text is "true". The command object only
         // serves to make the call; no parameter of it is involved.
         s.result = s.command->GetStaticField(S("java.lang.Boolean"), S("TRUE"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "true"},

      // The policy getter reads the parameter's object as the object getter does.
      {"CCommandObject::GetPolicy", "command3",
       [](Scene& s) {
         Media(s);
         s.command.emplace(S("Probe"));
         s.command->Set(S("Target"), s.node);
       },
       [](Scene& s) {
         s.result = s.command->GetPolicy(S("Target"));
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "a.mxf"},

      // A dependency's properties, as one node keeps them.
      {"CDependency::SetProperty", "dependency", NodeDependency,
       [](Scene& s) {
         s.dependency->SetProperty(s.node, *s.key, S("main"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.dependency->GetProperty(s.node, *s.key)); }, "main"},
      {"CDependency::GetProperty", "dependency", DependencyProperty,
       [](Scene& s) { return Narrow(s.dependency->GetProperty(s.node, *s.key)); }, {}, "main"},
      {"CDependency::GetProperties", "dependency", DependencyProperty,
       [](Scene& s) {
         // The keys travel as objects, not as names. Asking for one key is enough, as the node
         // keeps one value for this dependency.
         CObjectArray keys;
         keys.Add(*s.key);
         s.map = s.dependency->GetProperties(s.node, keys);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.map->GetString(*s.key)); }, "main"},
      {"CDependency::SetProperties", "dependency",
       [](Scene& s) {
         NodeDependency(s);
         s.map.emplace();
         s.map->Add(*s.key, S("spare"));
       },
       [](Scene& s) {
         s.dependency->SetProperties(s.node, *s.map);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.dependency->GetProperty(s.node, *s.key)); }, "spare"},
      {"CDependency::RemoveProperty", "dependency", DependencyProperty,
       [](Scene& s) {
         s.dependency->RemoveProperty(s.node, *s.key);
         return std::string();
       },
       [](Scene& s) {
         return Narrow(s.dependency->GetProperty(s.node, *s.key, S("<none>")));
       },
       "<none>"},
      {"CDependency::RemoveAllProperties", "dependency", DependencyProperty,
       [](Scene& s) {
         CObjectArray keys;
         keys.Add(*s.key);
         s.dependency->RemoveAllProperties(s.node, keys);
         return std::string();
       },
       [](Scene& s) {
         return Narrow(s.dependency->GetProperty(s.node, *s.key, S("<none>")));
       },
       "<none>"},
      {"CDependency::GetTargetMoniker", "dependency", NodeDependency,
       [](Scene& s) {
         // Replaces the moniker the dependency was made from, so the check reads the returned one.
         // It must name the target, b.wav with #7, and not the node that has the dependency.
         s.moniker = s.dependency->GetTargetMoniker();
         return std::string();
       },
       [](Scene& s) { return Narrow(s.moniker->ToString()); },
       "vyr://localhost/Demo/media/b.wav#7"},
      {"CDependency::GetUsage", "dependency", NodeDependency,
       [](Scene& s) { return Narrow(s.dependency->GetUsage()); }, {}, "usage"},
      {"CNode::AddDependencies", "dependency", Dependencies,
       [](Scene& s) { return Flag(s.node.AddDependencies(*s.objects)); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|1"},
      {"CNode::RemoveDependencies", "dependency",
       [](Scene& s) {
         Dependencies(s);
         s.node.AddDependencies(*s.objects);
       },
       [](Scene& s) { return Flag(s.node.RemoveDependencies(*s.objects)); },
       [](Scene& s) { return Number(s.node.GetDependencies().GetSize()); }, "true|0"},

      // Streamed properties and local copies.
      {"CNode::SetStreamedProperty", "node3",
       [](Scene& s) {
         Media(s);
         s.localPath = LocalFile("in.bin");
         // The file has to be complete before the operation, because the bridge opens it by its
         // path. The content is a single word without a line break, so text mode does not alter
         // it.
         WriteLocal(s.localPath, "thumbnail");
       },
       [](Scene& s) {
         return Flag(s.node.SetStreamedProperty(S("Thumbnail"), BridgeFile(s.localPath)));
       },
       [](Scene& s) {
         // The property is read back into a second file. Had in.bin been used again, its own old
         // content would pass for the stored value.
         const std::string out = LocalFile("out.bin");
         s.node.GetStreamedProperty(S("Thumbnail"), BridgeFile(out));
         return ReadLocal(out);
       },
       "true|thumbnail"},
      {"CNode::GetStreamedProperty", "node3",
       [](Scene& s) {
         Media(s);
         const std::string in = LocalFile("in.bin");
         WriteLocal(in, "thumbnail");
         s.node.SetStreamedProperty(S("Thumbnail"), BridgeFile(in));
         // From here s.localPath names the output, not the input as in the row before: the
         // operation has the bridge write to it, and the check reads it.
         s.localPath = LocalFile("out.bin");
       },
       [](Scene& s) {
         return Flag(s.node.GetStreamedProperty(S("Thumbnail"), BridgeFile(s.localPath)));
       },
       [](Scene& s) { return ReadLocal(s.localPath); }, "true|thumbnail"},
      {"CNode::GetLocalFileSize", "node3",
       [](Scene& s) { s.node = FindNode("Demo", "media/b.wav"); },
       [](Scene& s) { return Number(s.node.GetLocalFileSize()); }, {}, "5"},
      {"CNode::GetLocalModificationTime", "node3", Media,
       [](Scene& s) { return Flag(s.node.GetLocalModificationTime().IsValid()); }, {}, "true"},

      // Iterator steps.
      {"CNodeCollectionIterator::GetNode", "collection3",
       [](Scene& s) {
         TwoNodeCollection(s);
         s.iterator = s.collection->Begin();
       },
       [](Scene& s) {
         s.resultNode = s.iterator->GetNode();
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CNodeCollectionIterator::GetProjectNode", "collection3",
       [](Scene& s) {
         CVariantArray nodes;
         // The empty path finds the project itself, since an iterator can return a project node
         // only where the collection holds one.
         nodes.Add(CVariant(FindNode("Demo", "")));
         s.collection.emplace(nodes);
         s.iterator = s.collection->Begin();
       },
       [](Scene& s) {
         s.project = s.iterator->GetProjectNode();
         return std::string();
       },
       [](Scene& s) { return Narrow(s.project->GetName()); }, "Demo"},
      {"CNodeCollectionIterator::GotoNext", "collection3",
       [](Scene& s) {
         TwoNodeCollection(s);
         s.iterator = s.collection->Begin();
       },
       [](Scene& s) {
         s.iterator->GotoNext();
         return std::string();
       },
       [](Scene& s) {
         // The check reads the position that GotoNext moved to. It starts at a.mxf, so "media"
         // proves one step: no step would give "a.mxf", and two would go past the end.
         s.resultNode = s.iterator->GetNode();
         return NameOf(s.resultNode);
       },
       "media"},
      {"CNodeCollection::GetNextProperties", "collection3", TwoNodeCollection,
       [](Scene& s) {
         CVariantArray keys;
         keys.Add(CVariant(CStringVariant("Comment")));
         return Number(s.collection->GetNextProperties(keys, false, false).GetSize());
       },
       {}, "2"},

      // More of projects.
      {"CProjectNode::GetServerAddress", "project3", Newsroom,
       [](Scene& s) { return Narrow(s.project->GetServerAddress()); }, {}, "127.0.0.1"},
      {"CProjectNode::MapLocalFile", "project3",
       [](Scene& s) {
         s.project.emplace(S("localhost"), S("Demo"));
         Media(s);
         // Takes the path from the node itself instead of writing it out, since it depends on
         // where the server keeps its local copies. Mapping it back must lead to the same file.
         s.localPath = Narrow(s.node.GetLocalPath());
       },
       [](Scene& s) {
         s.resultNode = s.project->MapLocalFile(S(s.localPath.c_str()));
         return std::string();
       },
       [](Scene& s) { return NameOf(s.resultNode); }, "a.mxf"},
      {"CUserAuthentication::SetPersistenceEnabled", "project3", Editor,
       [](Scene& s) {
         // Sets true because a new authentication starts at false, as the next row expects;
         // setting false would show nothing.
         s.user->SetPersistenceEnabled(true);
         return std::string();
       },
       [](Scene& s) { return Flag(s.user->IsPersistenceEnabled()); }, "true"},
      {"CUserAuthentication::IsPersistenceEnabled", "project3", Editor,
       [](Scene& s) { return Flag(s.user->IsPersistenceEnabled()); }, {}, "false"},

      // Servers of the simulated network.
      {"CQRKMain::FindServer", "server", Nothing,
       [](Scene& s) {
         ServerA(s);
         return std::string();
       },
       [](Scene& s) { return Narrow(s.server->GetName()); }, "vault-a"},
      {"CServerNode::GetAddress", "server", ServerA,
       [](Scene& s) { return Narrow(s.server->GetAddress()); }, {}, "127.0.10.1"},
      {"CServerNode::GetDisplayName", "server", ServerA,
       [](Scene& s) { return Narrow(s.server->GetDisplayName()); }, {}, "Vault A"},
      {"CServerNode::GetServerName", "server", ServerA,
       [](Scene& s) { return Narrow(s.server->GetServerName()); }, {}, "VaultA"},
      {"CServerNode::GetDisplayVersion", "server", ServerA,
       [](Scene& s) { return Narrow(s.server->GetDisplayVersion()); }, {}, "7.2 (build 1)"},
      {"CServerNode::GetVersion", "server", ServerA,
       [](Scene& s) { return Narrow(s.server->GetVersion()); }, {}, "7.2.0.1"},
      {"CServerNode::Login", "server", ServerB,
       [](Scene& s) {
         // A null user means that no authentication is given. The call returns no answer, so the
         // check asks the Java object through LoggedInAtServer.
         s.server->Login(nullptr);
         return std::string();
       },
       [](Scene& s) { return Flag(LoggedInAtServer(s)); }, "true"},
      {"CServerNode::Logout", "server",
       [](Scene& s) {
         ServerB(s);
         s.server->Login(nullptr);
       },
       [](Scene& s) {
         s.server->Logout();
         return std::string();
       },
       [](Scene& s) { return Flag(LoggedInAtServer(s)); }, "false"},

      // The workspace of the session.
      {"CWorkspaceNode::AddProject", "workspace", Workspace,
       [](Scene& s) {
         s.project = s.workspace->AddProject(S("localhost"), S("Demo"));
         return std::string();
       },
       [](Scene& s) {
         // The name comes from the returned project, the count from the workspace, so the row sees
         // both the result and the change: "Demo:1".
         return Narrow(s.project->GetName()) + ":" + Number(s.workspace->GetProjectCount());
       },
       "Demo:1"},
      {"CWorkspaceNode::GetProjectNode", "workspace", WorkspaceWithDemo,
       [](Scene& s) {
         s.project = s.workspace->GetProjectNode(S("Demo"));
         return std::string();
       },
       [](Scene& s) { return Narrow(s.project->GetName()); }, "Demo"},
      {"CWorkspaceNode::RemoveProject", "workspace", WorkspaceWithDemo,
       [](Scene& s) { return Flag(s.workspace->RemoveProject(S("Demo"))); },
       [](Scene& s) { return Number(s.workspace->GetProjectCount()); }, "true|0"},
      {"CWorkspaceNode::GetProjectCount", "workspace", WorkspaceWithDemo,
       [](Scene& s) { return Number(s.workspace->GetProjectCount()); }, {}, "1"},
      {"CWorkspaceNode::GetName", "workspace", Workspace,
       [](Scene& s) { return Narrow(s.workspace->GetName()); }, {}, "Workspace"},
      {"CWorkspaceNode::GetDisplayName", "workspace", Workspace,
       [](Scene& s) { return Narrow(s.workspace->GetDisplayName()); }, {}, "My Workspace"},

      // More of the main object and listeners.
      {"CQRKMain::GetShutdownTimeout", "main", [](Scene&) {
         // The getter needs a known value, so the setup writes one first; in the
         // SetShutdownTimeout row the same two calls stand the other way round, as operation and
         // check.
         CQRKFactory::GetQRKMain()->SetShutdownTimeout(1234);
       },
       [](Scene&) { return Number(CQRKFactory::GetQRKMain()->GetShutdownTimeout()); }, {}, "1234"},
      {"CQRKMain::GetJQRKProductVersion", "main", Nothing,
       [](Scene&) { return Narrow(CQRKFactory::GetQRKMain()->GetJQRKProductVersion()); }, {},
       "3.0.5.38705"},
      {"CQRKMain::LogServerActivity", "main", Nothing,
       [](Scene&) {
         CQRKFactory::GetQRKMain()->LogServerActivity(true, S("/var/log/activity.log"));
         return std::string();
       },
       [](Scene&) { return ServerActivityLog(); }, "/var/log/activity.log"},
      {"CConnectionListener::CConnectionListener", "main", Nothing,
       [](Scene& s) {
         s.connectionListener = std::make_unique<CConnectionListener>();
         return std::string();
       },
       [](Scene& s) { return Flag(s.connectionListener->IsValid()); }, "true"},
      {"CResponseHandler::RegisterFileOperationListener", "main",
       [](Scene& s) { s.handler = std::make_unique<CResponseHandler>(); },
       [](Scene& s) {
         s.handler->RegisterFileOperationListener(s.fileListener);
         return std::string("registered");
       },
       {}, "registered"},
      {"CResponseHandler::UnregisterFileOperationListener", "main",
       [](Scene& s) {
         s.handler = std::make_unique<CResponseHandler>();
         s.handler->RegisterFileOperationListener(s.fileListener);
       },
       [](Scene& s) {
         s.handler->UnregisterFileOperationListener();
         return std::string("unregistered");
       },
       {}, "unregistered"},

      // More of values through the bridge.
      {"CVariantArray::FromJavaArray", "object3",
       [](Scene& s) {
         CVariantArray values;
         values.Add(CVariant(CStringVariant("one")));
         values.Add(CVariant(std::int64_t{2}));
         s.result = values.ToJavaArray();
       },
       [](Scene& s) {
         const CVariantArray values = CVariantArray::FromJavaArray(*s.result);
         if (Failed() || values.GetSize() == 0) return Number(values.GetSize());
         return Number(values.GetSize()) + ":" + Narrow(values.Get(0).GetString());
       },
       {}, "2:one"},
      {"CTolvexBaseObject::CreateArray", "object3",
       [](Scene& s) {
         Media(s);
         MediaFolder(s);
         s.objects.emplace();
         s.objects->Add(s.node);
         s.objects->Add(s.folder);
       },
       [](Scene& s) {
         // The second argument is the element class of the array. It names the base type Node,
         // because the two elements are a file and a folder and must both fit.
         s.result = CTolvexBaseObject::CreateArray(*s.objects, S("net.vyr.Tolvex.Node"));
         return std::string();
       },
       [](Scene& s) { return Number(CVariantArray::FromJavaArray(*s.result).GetSize()); }, "2"},
      {"CObjectArray::ToJavaList", "object3",
       [](Scene& s) {
         Media(s);
         s.objects.emplace();
         s.objects->Add(s.node);
       },
       [](Scene& s) {
         s.result = s.objects->ToJavaList();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "[a.mxf]"},
      // A variant's object, and the fresh proxy a variant of another type gives.
      {"CVariant::GetObjectA", "object3",
       [](Scene& s) { s.variant.emplace(CStringVariant("text")); },
       [](Scene& s) {
         // The variant holds a string and no object, so the object has to be made for it; its Java
         // text is the string itself.
         s.result = s.variant->GetObjectA();
         return std::string();
       },
       [](Scene& s) { return TextOf(s.result); }, "text"},
      {"CVariant::GetPropertyMap", "object3", [](Scene& s) { s.variant.emplace(7); },
       [](Scene& s) {
         // The variant holds the number 7, which is no map. The row expects a valid map without
         // entries, not a null or an error.
         s.map = s.variant->GetPropertyMap();
         return std::string();
       },
       [](Scene& s) { return Flag(s.map->IsValid()) + ":" + Number(s.map->GetSize()); },
       "true:0"},
      {"CVariant::GetUserAuthentication", "object3", [](Scene& s) { s.variant.emplace(7); },
       [](Scene& s) {
         // Here too the variant is the number 7. The authentication it gives names the user
         // "guest", so the row can tell it from the EDITOR of the other rows.
         s.user = s.variant->GetUserAuthentication();
         return std::string();
       },
       [](Scene& s) { return Narrow(s.user->GetUserNameA()); }, "guest"},
      {"CVariant::GetNodeCollection", "object3", [](Scene& s) { s.variant.emplace(7); },
       [](Scene& s) {
         s.collection = s.variant->GetNodeCollection();
         return std::string();
       },
       [](Scene& s) { return Flag(s.collection->IsValid()); }, "true"},
      {"CInt64Time::ConvertFromServerTime", "object3", Nothing,
       [](Scene&) {
         return Number(
             CInt64Time::ConvertFromServerTime(S("1970-01-01T00:00:01Z")).GetMilliseconds());
       },
       {}, "1000"},

      // Call events, read inside the callbacks of a Probe run.
      EventRow<COperationEvent>(
          "COperationEvent::GetId", "event", [](COperationEvent& e) { return Narrow(e.GetId()); },
          "Probe"),
      EventRow<COperationEvent>(
          "COperationEvent::GetChildren", "event",
          [](COperationEvent& e) { return Number(e.GetChildren()); }, "1"),
      EventRow<COperationEvent>(
          "COperationEvent::GetFlags", "event2",
          [](COperationEvent& e) { return Number(e.GetFlags()); },
          "0"),
      EventRow<COperationEvent>(
          "COperationEvent::GetNode", "event2",
          [](COperationEvent& e) {
            // Put into a named optional because NameOf takes a non-const reference to one, to
            // which the temporary returned by GetNode cannot bind. The name is read within the
            // callback too, so a failure of either call counts as the reader's.
            std::optional<CNode> node = e.GetNode();
            return NameOf(node);
          },
          "a.mxf"),
      EventRow<CFileOperationEvent>(
          "CFileOperationEvent::GetDestination", "event3",
          [](CFileOperationEvent& e) { return Narrow(e.GetDestination()); }, "/media/in/a.mxf"),
      EventRow<CFileOperationEvent>(
          "CFileOperationEvent::GetFileLength", "event3",
          [](CFileOperationEvent& e) { return Number(e.GetFileLength()); }, "100"),
      EventRow<CFileOperationEvent>(
          "CFileOperationEvent::GetProgress", "event3",
          [](CFileOperationEvent& e) { return Number(e.GetProgress()); }, "0"),
      EventRow<CUserEvent>(
          "CUserEvent::GetID", "event4", [](CUserEvent& e) { return Narrow(e.GetID()); }, "Probe"),
      EventRow<CUserEvent>(
          "CUserEvent::GetMessageA", "event4",
          [](CUserEvent& e) { return Narrow(e.GetMessageA()); },
          "Overwrite?"),
      EventRow<CUserEvent>(
          "CUserEvent::GetDefaultOption", "event4",
          [](CUserEvent& e) { return Number(e.GetDefaultOption()); }, "1"),
      EventRow<CUserEvent>(
          "CUserEvent::GetFlags", "event5",
          [](CUserEvent& e) { return Number(e.GetFlags()); }, "0"),
      EventRow<CUserEvent>(
          "CUserEvent::GetOptions", "event5",
          [](CUserEvent& e) { return Number(e.GetOptions().GetSize()); }, "2"),
      EventRow<CUserEvent>(
          "CUserEvent::GetNode", "event5",
          [](CUserEvent& e) {
            std::optional<CNode> node = e.GetNode();
            return NameOf(node);
          },
          "a.mxf"),
  };
  return rows;
}

}  // namespace vyrqrk::faultmatrix
