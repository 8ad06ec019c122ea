// Callbacks from the bridge against the reference bridge: the response handler and its
// listeners, the events read through nested calls on the waiting call's connection, the answers
// in their order, the failures of the outer call, two threads' callbacks kept apart, listeners
// removed during a callback, and listeners that throw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_proxies_integration/CallbackTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using zembrix::refbridge::Steps;
using Answer = std::pair<std::string, std::string>;

// Classes handed to Seed, which makes an event on the bridge from "name=value" pairs and returns
// the object id that a Callback step then passes on.
constexpr const char* kOperationEvent = "net.vyr.Tolvex.events.OperationEvent";
constexpr const char* kFileOperationEvent = "net.vyr.Tolvex.events.FileOperationEvent";
constexpr const char* kUserEvent = "net.vyr.Tolvex.events.UserEvent";

// Records each callback with what its event said, and answers from a list.
struct Recorder : COperationListener, CFileOperationListener, CUserListener {
  std::vector<std::string> calls;
  std::vector<int> answers;  // by call, 0 when the list is shorter
  std::vector<std::thread::id> threads;

  // The call is recorded first, so its own index is size() - 1: the third call takes answers[2].
  // An answer of 0 or more goes back as respvalue, a negative one as respexcep.
  int Next(const std::string& call) {
    calls.push_back(call);
    threads.push_back(std::this_thread::get_id());
    const std::size_t at = calls.size() - 1;
    return at < answers.size() ? answers[at] : 0;
  }
  // The accessors are nested calls inside one expression, whose operands C++ may evaluate in any
  // order. Tests that use this text therefore compare the text and not the order of the bridge
  // calls.
  std::string Operation(const char* name, COperationEvent& e) {
    return std::string(name) + " " + Narrow(e.GetId()) + " flags=" +
           std::to_string(e.GetFlags()) + " children=" + std::to_string(e.GetChildren()) +
           " node=" + Narrow(e.GetNode().ToString());
  }
  std::string File(const char* name, CFileOperationEvent& e) {
    return std::string(name) + " length=" + std::to_string(e.GetFileLength()) +
           " progress=" + std::to_string(e.GetProgress()) + " to=" + Narrow(e.GetDestination());
  }

  int OperationStarted(COperationEvent& e) override { return Next(Operation("started", e)); }
  int OperationProgress(COperationEvent& e) override { return Next(Operation("progress", e)); }
  int OperationFinished(COperationEvent& e) override { return Next(Operation("finished", e)); }
  int FileOperationStarted(CFileOperationEvent& e) override {
    return Next(File("file-started", e));
  }
  int FileOperationProgress(CFileOperationEvent& e) override {
    return Next(File("file-progress", e));
  }
  int FileOperationFinished(CFileOperationEvent& e) override {
    return Next(File("file-finished", e));
  }
  // AGivenHandlerKeepsItsOwnUserListener compares the methods called with a fixed sequence from
  // getID to getOptions, so each accessor needs a statement of its own. Joined in one expression
  // they could run in another order.
  int NotifyUser(CUserEvent& e) override {
    // One accessor after the other, in this order.
    std::string text = "user " + Narrow(e.GetID());
    text += " " + Narrow(e.GetMessage());
    text += " flags=" + std::to_string(e.GetFlags());
    text += " default=" + std::to_string(e.GetDefaultOption());
    text += " options=";
    // The options are fetched once and then read from the local array. Each gets a trailing slash,
    // so "yes,no" becomes "yes/no/" and an empty list adds nothing.
    const CStringVariantArray list = e.GetOptions();
    for (int i = 0; i < list.GetSize(); ++i) text += Narrow(list.Get(i)) + "/";
    return Next(text);
  }
};

class Callbacks : public CallbackTest {
 protected:
  HandlerProxy NewList() { return HandlerProxy(NewRemoteList()); }

  // The handler with all three kinds registered to the recorder.
  void RegisterAll(CResponseHandler& handler, Recorder& recorder) {
    handler.RegisterOperationListener(recorder);
    handler.RegisterFileOperationListener(recorder);
    handler.RegisterUserListener(recorder);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(0, LastError().GetErrorCode());
  }
};

TEST_F(Callbacks, RunOnTheWaitingThreadWithNestedCallsAndAreAnsweredBeforeTheValue) {
  HandlerProxy list = NewList();
  CResponseHandler handler;
  Recorder recorder;
  RegisterAll(handler, recorder);
  // One answer per scripted callback, in order. The third and sixth are negative, so those two
  // must reach the bridge as respexcep while the others go as respvalue.
  recorder.answers = {0, 5, -5, 2, 0, -2, 1};
  const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=op-1;flags=4;children=3;node=alpha");
  const std::int64_t file =
      s_bridge->Seed(kFileOperationEvent, "length=5000000000;progress=4294967295;url=http://h/x");
  const std::int64_t user =
      s_bridge->Seed(kUserEvent, "id=q1;message=Overwrite?;flags=2;default=1;options=yes,no");
  // The second argument of Callback selects the listener method: 1 to 3 are an operation's start,
  // progress and finish, 4 to 6 the same for files, and 7 the question to the user. One event
  // object can serve several callbacks.
  s_bridge->Script("execmethod/toString", Steps()
                                              .Callback(peer, 1, op)
                                              .Callback(peer, 2, op)
                                              .Callback(peer, 3, op)
                                              .Callback(peer, 4, file)
                                              .Callback(peer, 5, file)
                                              .Callback(peer, 6, file)
                                              .Callback(peer, 7, user));
  // Marked after seeding and scripting, so that only the commands of the call itself are looked
  // at.
  const int from = NextSeq();

  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  EXPECT_EQ(0, LastError().GetErrorCode());

  const std::string opText = " op-1 flags=4 children=3 node=alpha";
  // Both numbers are cut to 32 signed bits: 5000000000 - 4294967296 = 705032704, and 4294967295
  // has all 32 bits set, which reads as -1.
  const std::string fileText = " length=705032704 progress=-1 to=http://h/x";
  EXPECT_THAT(recorder.calls,
              ElementsAre("started" + opText, "progress" + opText, "finished" + opText,
                          "file-started" + fileText, "file-progress" + fileText,
                          "file-finished" + fileText,
                          "user q1 Overwrite? flags=2 default=1 options=yes/no/"));
  for (const auto& thread : recorder.threads) EXPECT_EQ(std::this_thread::get_id(), thread);
  EXPECT_THAT(Answers(from),
              ElementsAre(Answer{"respvalue", "0"}, Answer{"respvalue", "5"},
                          Answer{"respexcep", "-5"}, Answer{"respvalue", "2"},
                          Answer{"respvalue", "0"}, Answer{"respexcep", "-2"},
                          Answer{"respvalue", "1"}));
  // Every event was read on the waiting call's connection, before its answer went back.
  const auto received = s_bridge->Received(from);
  // The check must be fatal, since front() and back() below are undefined on an empty vector.
  ASSERT_FALSE(received.empty());
  for (const auto& command : received) EXPECT_EQ(received.front().connection, command.connection);
  // Nothing may follow the last answer: the outer call only reads its value after it.
  EXPECT_EQ("respvalue", received.back().opcode);
}

TEST_F(Callbacks, AnUnknownListenerOrMethodFailsTheOuterCallAfterARefusal) {
  struct Row {
    const char* what;
    bool knownListener;
    std::int64_t methodId;
    int code;
  };
  // Method ids 0 and 8 lie just outside the valid range of 1 to 7 and give 307 although the
  // listener is known. An id that no handler owns gives 310 even with a valid method.
  for (const Row& row : {Row{"unknown listener", false, 1, 310}, Row{"method 0", true, 0, 307},
                         Row{"method 8", true, 8, 307}}) {
    SCOPED_TRACE(row.what);
    HandlerProxy list = NewList();
    CResponseHandler handler;
    const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
    const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
    s_bridge->Script("execmethod/toString",
                     Steps().Callback(row.knownListener ? peer : 987654321, row.methodId, op));
    const int from = NextSeq();
    EXPECT_EQ("", CallWithHandler(list, &handler));
    EXPECT_EQ(row.code, LastError().GetErrorCode());
    // The refusal is a one-way answer and the failing call does not read on, so the bridge may not
    // have it yet when the call returns. The helper is told to expect one answer.
    EXPECT_THAT(AnswersArrived(from, 1), ElementsAre(Answer{"respexcep", "-1"}));
    // The outer value was never read: the next call finds the connection out of step and
    // goes on a new one.
    EXPECT_EQ("[]", Narrow(list.ToString()));
  }
}

TEST_F(Callbacks, KindsWithoutAListenerAnswerZeroWithoutCallingAnything) {
  HandlerProxy list = NewList();
  CResponseHandler handler;
  Recorder recorder;
  // The nines are bait: if the unregistered recorder were still called, a 9 would show among the
  // answers instead of 0.
  recorder.answers = {9, 9, 9};
  handler.RegisterOperationListener(recorder);
  handler.UnregisterOperationListener();
  const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
  const std::int64_t user = s_bridge->Seed(kUserEvent, "id=q");
  // An unregistered kind, one never registered, and the user slot the Java side always knows.
  s_bridge->Script("execmethod/toString",
                   Steps().Callback(peer, 1, op).Callback(peer, 4, op).Callback(peer, 7, user));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respvalue", "0"}, Answer{"respvalue", "0"},
                                         Answer{"respvalue", "0"}));
}

// The expected methods follow the handler's life: its constructor's addUserListener, the remove
// and add that register the default listener, the call itself, and the destructor's three
// removals.
TEST_F(Callbacks, TheRunnerMakesAHandlerPerCallAndAnswersWithTheDefaultIndex) {
  HandlerProxy list = NewList();
  const std::int64_t user = s_bridge->Seed(kUserEvent, "id=q");
  // Read after the seeding, because the event takes a row too. If the last id is 40, the handler
  // gets 41 and its peer 42, so nothing else may be created before the call.
  const std::int64_t before = s_bridge->Objects().back().objectId;
  // The handler and its peer made for the call are the next objects of the table; the peer is
  // created second.
  s_bridge->Script("execmethod/toString", Steps().Callback(before + 2, 7, user));
  const int from = NextSeq();
  // With no handler given, the third argument is the default listener's answer, here 2.
  EXPECT_EQ("[]", CallWithHandler(list, nullptr, 2));
  EXPECT_EQ(0, LastError().GetErrorCode());
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respvalue", "2"}));
  // The made handler registered the default listener and was destroyed with the call.
  EXPECT_THAT(MethodsCalled(from),
              ElementsAre("addUserListener", "removeUserListener", "addUserListener", "toString",
                          "removeFileOperationListener", "removeOperationListener",
                          "removeUserListener"));
}

// The default index 2 is passed as well, but the answer must be the recorder's 4. No add or remove
// call appears during the call, because a given handler is used as it stands.
TEST_F(Callbacks, AGivenHandlerKeepsItsOwnUserListener) {
  HandlerProxy list = NewList();
  CResponseHandler handler;
  Recorder recorder;
  recorder.answers = {4};
  handler.RegisterUserListener(recorder);
  const std::int64_t user = s_bridge->Seed(kUserEvent, "id=q");
  s_bridge->Script("execmethod/toString",
                   Steps().Callback(ResponseHandlerAccess::PeerId(handler), 7, user));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler, 2));
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respvalue", "4"}));
  EXPECT_THAT(MethodsCalled(from), ElementsAre("toString", "getID", "getMessage", "getFlags",
                                               "getDefOption", "getOptions"));
}

// Unregistering from inside the callback must return at once, on the very thread that is running
// the listener. The running callback still delivers its 7, and the second one finds no listener
// and answers 0.
TEST_F(Callbacks, AListenerRemovedDuringACallbackIsNotCalledAgain) {
  struct SelfRemoving : COperationListener {
    CResponseHandler* handler = nullptr;
    int calls = 0;
    int OperationStarted(COperationEvent&) override {
      ++calls;
      handler->UnregisterOperationListener();
      return 7;
    }
  } listener;
  HandlerProxy list = NewList();
  CResponseHandler handler;
  listener.handler = &handler;
  handler.RegisterOperationListener(listener);
  const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
  s_bridge->Script("execmethod/toString", Steps().Callback(peer, 1, op).Callback(peer, 1, op));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  EXPECT_EQ(1, listener.calls);
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respvalue", "7"}, Answer{"respvalue", "0"}));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(Callbacks, AListenerUnregisteredAndFreedOnAnotherThreadOutlivesItsCallback) {
  struct Blocking : COperationListener {
    // Set only after the listener exists, because the function it points to captures the listener
    // in order to delete it.
    std::function<void()>* during = nullptr;
    int calls = 0;
    int OperationStarted(COperationEvent&) override {
      (*during)();
      // Its own state, after the other thread let it go.
      return ++calls;
    }
  };
  HandlerProxy list = NewList();
  CResponseHandler handler;
  auto* listener = new Blocking;
  handler.RegisterOperationListener(*listener);
  WorkDuringCallback release;
  // Starts as true so that the test also fails when the callback never runs.
  bool freedDuringCallback = true;
  std::function<void()> during = [&] {
    // Another thread unregisters and then deletes the listener while this callback is still
    // running. UnregisterOperationListener has to wait for the callback to end, otherwise the
    // delete would pull the object from under it.
    release.Start([&handler, listener] {
      handler.UnregisterOperationListener();
      delete listener;
    });
    // False means that the other thread was still waiting when the grace period ended, which is
    // the wanted result.
    freedDuringCallback = release.EndsWithinGrace();
  };
  listener->during = &during;
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
  s_bridge->Script("execmethod/toString",
                   Steps().Callback(ResponseHandlerAccess::PeerId(handler), 1, op));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  // Joined before the handler and the function go out of scope, as the other thread uses the
  // handler.
  release.Join();
  EXPECT_FALSE(freedDuringCallback);
  // The 1 comes from ++calls, done on the listener's own field after the other thread asked for
  // its removal.
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respvalue", "1"}));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(Callbacks, AThrowingListenerIsRefusedAndTheOuterCallReadsOn) {
  // One exception is a plain int and the other derives from std::exception, so catching
  // std::exception alone would not be enough. Both become respexcep -1.
  struct Throwing : COperationListener {
    int OperationStarted(COperationEvent&) override { throw 42; }
    int OperationProgress(COperationEvent&) override { throw std::runtime_error("broken"); }
  } listener;
  HandlerProxy list = NewList();
  CResponseHandler handler;
  handler.RegisterOperationListener(listener);
  const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
  s_bridge->Script("execmethod/toString", Steps().Callback(peer, 1, op).Callback(peer, 2, op));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  EXPECT_THAT(Answers(from), ElementsAre(Answer{"respexcep", "-1"}, Answer{"respexcep", "-1"}));
  // A listener's own exception is only logged, once for each throw, and does not become the
  // thread's last error.
  EXPECT_EQ(0, LastError().GetErrorCode());
  EXPECT_EQ(2, Count(LogText(), "CJQRKResultHandler_Response::GetResult()"));
  // The connection stayed in step: the next call on it works.
  EXPECT_EQ("[]", Narrow(list.ToString()));
}

// Unlike a listener's own exception, a CVyrException thrown by the library is refused with -1 and
// then passed on to the caller of the outer call, which does not return its value.
TEST_F(Callbacks, WithExceptionsOnALibraryFailureInAListenerEndsTheOuterCall) {
  struct AskingForNode : CUserListener {
    int NotifyUser(CUserEvent& e) override {
      e.GetNode();  // the event names no node: 316, thrown
      return 0;
    }
  } listener;
  HandlerProxy list = NewList();
  CResponseHandler handler;
  handler.RegisterUserListener(listener);
  const std::int64_t user = s_bridge->Seed(kUserEvent, "id=q");
  s_bridge->Script("execmethod/toString",
                   Steps().Callback(ResponseHandlerAccess::PeerId(handler), 7, user));
  const int from = NextSeq();
  // Exceptions are on only around the call. They are switched off again before the checks, so that
  // the ToString at the end reports through the last error instead of throwing.
  m_main->EnableExceptions(true);
  // Stays 0 when nothing is thrown, which the comparison with 316 then shows.
  int code = 0;
  try {
    CallWithHandler(list, &handler);
  } catch (const CVyrException& e) {
    code = e.GetErrorCode();
  }
  m_main->EnableExceptions(false);
  EXPECT_EQ(316, code);
  EXPECT_THAT(AnswersArrived(from, 1), ElementsAre(Answer{"respexcep", "-1"}));
  EXPECT_EQ("[]", Narrow(list.ToString()));
}

TEST_F(Callbacks, TwoThreadsNeverSeeEachOthersEvents) {
  // Each thread has its own list, handler and recorder, so an event that reaches the wrong thread
  // shows up in the wrong recorder.
  struct PerThread {
    HandlerProxy list;
    CResponseHandler handler;
    Recorder recorder;
    std::string result;
  };
  PerThread a{NewList(), {}, {}, {}};
  PerThread b{NewList(), {}, {}, {}};
  a.handler.RegisterOperationListener(a.recorder);
  b.handler.RegisterOperationListener(b.recorder);
  const std::int64_t eventA = s_bridge->Seed(kOperationEvent, "id=a");
  const std::int64_t eventB = s_bridge->Seed(kOperationEvent, "id=b");
  const std::int64_t peerA = ResponseHandlerAccess::PeerId(a.handler);
  const std::int64_t peerB = ResponseHandlerAccess::PeerId(b.handler);
  // Both calls wait at the bridge until both are in flight, then take their callbacks together.
  s_bridge->Script("execmethod/toString",
                   Steps().Hold("a").Callback(peerA, 1, eventA).Callback(peerA, 2, eventA));
  // The second call uses size because scripts are chosen by method: with toString in both threads,
  // either call could pick up either script.
  s_bridge->Script("execmethod/size",
                   Steps().Hold("b").Callback(peerB, 1, eventB).Callback(peerB, 2, eventB));
  std::thread threadA([&] { a.result = CallWithHandler(a.list, &a.handler); });
  // CallWithHandler calls toString, so this thread builds its call by hand around size and hands
  // it to the runner with its own handler.
  std::thread threadB([&] {
    HandlerCall call;
    call.body = [&](CVyrConnection* connection, CTolvexBaseObject* proxy, CResponseHandler*) {
      static const CVyrJniMethod<std::int32_t> size("size", "");
      b.result = std::to_string(ProxyAccess::Handle(*proxy)->CallMethod(connection, size));
    };
    static const CStringVariant context("TwoThreads\n");
    b.list.ExceptionFrameworkConnectionResponseHandler(context, &call, &b.handler, -1);
  });
  // The results are kept and asserted only after the joins. An ASSERT here would return while the
  // threads are joinable, and destroying a joinable std::thread ends the program.
  const bool heldA = s_bridge->WaitHeld("a");
  const bool heldB = s_bridge->WaitHeld("b");
  // Released whether or not both calls were seen waiting, so that the joins below can finish.
  s_bridge->Release("a");
  s_bridge->Release("b");
  threadA.join();
  threadB.join();
  ASSERT_TRUE(heldA && heldB);
  EXPECT_EQ("[]", a.result);
  EXPECT_EQ("0", b.result);
  // Only the id was seeded: flags and children then read as 0 and the node as empty text.
  const std::string node = " flags=0 children=0 node=";
  EXPECT_THAT(a.recorder.calls, ElementsAre("started a" + node, "progress a" + node));
  EXPECT_THAT(b.recorder.calls, ElementsAre("started b" + node, "progress b" + node));
  // Fatal because the elements are indexed next. Each thread's two callbacks must share one thread
  // id, and the ids of the two threads must differ.
  ASSERT_EQ(2u, a.recorder.threads.size());
  ASSERT_EQ(2u, b.recorder.threads.size());
  EXPECT_EQ(a.recorder.threads[0], a.recorder.threads[1]);
  EXPECT_EQ(b.recorder.threads[0], b.recorder.threads[1]);
  EXPECT_NE(a.recorder.threads[0], b.recorder.threads[0]);
}

TEST_F(Callbacks, RegisteringAKindAgainRemovesThenAddsAndReplacesTheListener) {
  HandlerProxy list = NewList();
  CResponseHandler handler;
  Recorder first, second;
  first.answers = {1};
  second.answers = {2};
  // Marked after the handler is made, which keeps the constructor's own addUserListener out of the
  // list.
  const int from = NextSeq();
  handler.RegisterOperationListener(first);
  handler.RegisterOperationListener(second);
  // The first registration sends a remove as well, although nothing was registered before it. The
  // remove comes before the add each time.
  EXPECT_THAT(MethodsCalled(from),
              ElementsAre("removeOperationListener", "addOperationListener",
                          "removeOperationListener", "addOperationListener"));
  const std::int64_t op = s_bridge->Seed(kOperationEvent, "id=x");
  s_bridge->Script("execmethod/toString",
                   Steps().Callback(ResponseHandlerAccess::PeerId(handler), 1, op));
  const int call = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(1u, second.calls.size());
  // The answer tells the listeners apart: the replaced one would have given 1.
  EXPECT_THAT(Answers(call), ElementsAre(Answer{"respvalue", "2"}));
}

TEST_F(Callbacks, DestroyingAHandlerRemovesItsKindsOnlyWhenAnyIsRegistered) {
  Recorder recorder;
  std::int64_t javaHandler = 0, peer = 0;
  int from = 0;
  {
    CResponseHandler handler;
    // Both ids are read while the handler lives, to find its two remote objects among the releases
    // later.
    javaHandler = ResponseHandlerAccess::JavaHandler(handler)->GetObjectId();
    peer = ResponseHandlerAccess::PeerId(handler);
    // Marked as the last statement of the block, so that what follows is the destructor's work
    // alone.
    from = NextSeq();
  }
  // Flags 0: no remove call; the peer stays the Java handler's user listener, and both go with
  // their releases.
  EXPECT_TRUE(MethodsCalled(from).empty());
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
  for (const auto& record : s_bridge->Releases()) {
    if (record.objectId == javaHandler || record.objectId == peer) {
      // Equal counts mean that every reference the bridge handed out for the object was given
      // back, neither fewer nor more.
      EXPECT_EQ(record.handedOut, record.released) << record.objectId;
    }
  }
  {
    CResponseHandler handler;
    handler.RegisterUserListener(recorder);
    // The user listener is already gone and only the file listener remains, yet destruction
    // removes all three kinds: one registered kind is enough.
    handler.UnregisterUserListener();
    handler.RegisterFileOperationListener(recorder);
    from = NextSeq();
  }
  EXPECT_THAT(MethodsCalled(from), ElementsAre("removeFileOperationListener",
                                               "removeOperationListener", "removeUserListener"));
}

TEST_F(Callbacks, AHandlerMadeWithoutMainObjectIsInvalidAndQuiet) {
  // The fixture's main object is dropped and the runtime started again without one, so the handler
  // made below has no remote object and its methods record 314.
  CQRKFactory::InvalidateQRKMain();
  StartRuntime(false);
  Recorder recorder;
  const int from = NextSeq();
  {
    CResponseHandler handler;
    handler.RegisterOperationListener(recorder);
    EXPECT_EQ(314, LastError().GetErrorCode());
    EXPECT_THAT(Narrow(LastError().GetStackTrace()),
                HasSubstr("CResponseHandler::RegisterOperationListener()\n"));
    handler.UnregisterUserListener();
    EXPECT_EQ(314, LastError().GetErrorCode());
  }
  // Only the old main object's shutdown may arrive after the mark; neither the invalid handler's
  // methods nor its destructor send anything.
  EXPECT_TRUE(OpcodesBesidesShutdown(from).empty());
}

TEST_F(Callbacks, AHandlerOutlivingTheMainObjectIsDestroyedQuietly) {
  Recorder recorder;
  // Held by pointer so that the test can destroy the handler at a chosen moment, after the main
  // object has gone.
  auto handler = std::make_unique<CResponseHandler>();
  handler->RegisterOperationListener(recorder);
  const std::int64_t peer = ResponseHandlerAccess::PeerId(*handler);
  // The runtime goes first; its registry forgets the handler's internal without deleting it.
  CQRKFactory::InvalidateQRKMain();
  const int from = NextSeq();
  handler.reset();
  EXPECT_TRUE(OpcodesBesidesShutdown(from).empty());
  // A peer id other than 0 shows that the handler was fully made beforehand, so the silence is not
  // that of an invalid one.
  EXPECT_NE(0, peer);
}

TEST_F(Callbacks, EventAccessorEdgeCases) {
  struct Reader : COperationListener, CFileOperationListener, CUserListener {
    std::vector<std::string> seen;
    int OperationStarted(COperationEvent& e) override {
      seen.push_back("node valid=" + std::to_string(e.GetNode().IsValid()));
      return 0;
    }
    int FileOperationStarted(CFileOperationEvent& e) override {
      seen.push_back("to=" + Narrow(e.GetDestination()));
      return 0;
    }
    int NotifyUser(CUserEvent& e) override {
      CNode node = e.GetNode();
      std::string text = "user node valid=" + std::to_string(node.IsValid());
      // The error is read right after GetNode and before GetOptions makes its own call, so the 316
      // belongs to the missing node.
      text += " error=" + std::to_string(
                              CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode());
      text += " options=" + std::to_string(e.GetOptions().GetSize());
      seen.push_back(text);
      return 0;
    }
  } reader;
  HandlerProxy list = NewList();
  CResponseHandler handler;
  handler.RegisterOperationListener(reader);
  handler.RegisterFileOperationListener(reader);
  handler.RegisterUserListener(reader);
  const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
  const std::int64_t noNode = s_bridge->Seed(kOperationEvent, "id=x");
  // This event has neither a url nor a file, so its destination reads as empty text. The next one
  // has only a file, whose path is then the destination.
  const std::int64_t neither = s_bridge->Seed(kFileOperationEvent, "other=text");
  const std::int64_t platformFile = s_bridge->Seed(kFileOperationEvent, "file=/data/a.mxf");
  const std::int64_t question = s_bridge->Seed(kUserEvent, "id=q");
  s_bridge->Script("execmethod/toString", Steps()
                                              .Callback(peer, 1, noNode)
                                              .Callback(peer, 4, neither)
                                              .Callback(peer, 4, platformFile)
                                              .Callback(peer, 7, question));
  const int from = NextSeq();
  EXPECT_EQ("[]", CallWithHandler(list, &handler));
  // The two file callbacks both use method 4 and differ only in their event, so the order of the
  // texts tells them apart.
  EXPECT_THAT(reader.seen, ElementsAre("node valid=0", "to=", "to=/data/a.mxf",
                                       "user node valid=0 error=316 options=0"));
  // An empty option array is never indexed.
  EXPECT_THAT(AnyMethodsCalled(from), Not(Contains("get")));
}

}  // namespace
}  // namespace vyrqrk::testing
