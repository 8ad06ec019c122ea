// The runners of the exception framework against the reference bridge: context texts in every
// failure, the retry after a dropped connection and its limit of one, failures that are not
// retried, invalid proxies and missing connections, and the preset results and last error when
// exceptions are disabled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"
#include "transport/CVyrTPConnection.h"

namespace vyrqrk::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using zembrix::refbridge::Steps;

// Sends executors through the runners of a proxy and checks how often they ran, what was thrown or
// recorded, and what was logged. Most failures are staged by an executor body that throws a chosen
// code; scripted drops and Java exceptions cover failures that come from the bridge. The argument
// of StartRuntime decides whether a failure is thrown or only recorded as the last error. The
// context text below is handed to the runners and is looked for again in the stack traces.
const CStringVariant kContext("CTest::Run()\n");

// The code decides which exported class the caller gets: 206 becomes CSocketIOException and 308
// CInvalidParameterException. The trace is fixed, so whatever follows "CTest::Inner()" in a
// reported trace was added by the runner.
CVyrInternalQRKException Internal(std::int32_t code) {
  return CVyrInternalQRKException(CStringVariant("message"), CStringVariant("description"),
                                  Vyr::CVyrBSTR("vyrqrk::CSomeException:\nCTest::Inner()\n"),
                                  code);
}

// The remote list's toString, as proxy calls do it.
void AskToString(CVyrConnection* connection, CTolvexBaseObject* proxy) {
  // The target arrives as the base class, but the cast needs it to be a TestProxy. A caller
  // without such a target has to pass its own list, as the dispatcher test does.
  static_cast<TestProxy*>(proxy)->GetHandle()->CallMethod(
      connection, SharedJniMethod<JniMethod::eToString>());
}

// Gives the runners names, so that one loop can put the same executor through several of them.
enum class Runner { kConnection, kOwnConnection, kObjectCreate, kNoConnection, kInternalQRK };

void RunWith(TestProxy& proxy, Runner runner, CountingExecutor& executor) {
  switch (runner) {
    case Runner::kConnection:
      return proxy.ExceptionFrameworkConnection(kContext, &executor);
    case Runner::kOwnConnection:
      // Without a given connection the runner gets one itself, and then it retries after a drop.
      // With a connection from the caller it does not, which a separate test covers.
      return proxy.ExceptionFrameworkOwnConnection(kContext, nullptr, &executor);
    case Runner::kObjectCreate:
      return proxy.ExceptionFrameworkConnectionObjectCreate(kContext, &executor);
    case Runner::kNoConnection:
      return proxy.ExceptionFrameworkNoConnection(kContext, &executor);
    case Runner::kInternalQRK:
      return proxy.ExceptionFrameworkInternalQRK(kContext, &executor);
  }
}

class ExceptionFramework : public BridgeTest {};

// ---- the reconnect-once policy

TEST_F(ExceptionFramework, ADropAfterTheRequestIsNotRetriedAndTheNextCallGetsANewConnection) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  // Only the next toString is dropped. The script is set once the list exists, and the second
  // ToString below gets its normal answer "[]".
  s_bridge->Script("execmethod/toString", Steps().Drop());
  // The request went out: the bridge may have carried it out, so it is not sent again.
  EXPECT_THROW(list.ToString(), CSocketException);
  const std::string log = LogText();
  EXPECT_EQ(0, Count(log, "Reconnecting..."));
  EXPECT_EQ(0, Count(log, "Reconnect failed."));
  EXPECT_EQ(2, Count(log, "[QRK ERROR]: "));
  EXPECT_EQ(0, CVyrConnectionManager::GetInstance()->GetPoolCount()) << "the dropped one left";
  EXPECT_EQ("[]", Narrow(list.ToString()));
  // Each call ran on a connection of its own.
  std::set<int> connections;
  // Only method calls count here, which leaves out the traffic that created the list. The two
  // ToString calls must show two connection numbers; a reused connection would give a set of one.
  for (const auto& command : s_bridge->Received()) {
    if (command.opcode == "execmethod") connections.insert(command.connection);
  }
  EXPECT_EQ(2u, connections.size());
  EXPECT_EQ(1, CVyrConnectionManager::GetInstance()->GetPoolCount());
}

// One runtime per test: with exceptions thrown or only recorded.
class ExceptionFrameworkBothWays : public ExceptionFramework,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(ExceptionFrameworkBothWays, ADropAfterTheRequestReportsTheConnectionFailure) {
  const bool enabled = GetParam();
  StartRuntime(enabled);
  TestProxy list = NewRemoteList();
  s_bridge->Script("execmethod/toString", Steps().Drop());
  // The start value differs from the preset result of ToString. An empty string afterwards shows
  // that the call returned and was assigned, which does not happen when it throws.
  CStringVariant result("preset");
  try {
    result = list.ToString();
    EXPECT_FALSE(enabled) << "nothing thrown";
  } catch (const CSocketException& e) {
    EXPECT_TRUE(enabled);
    // The last error is recorded even when the failure is thrown, and both carry the same code.
    EXPECT_EQ(e.GetErrorCode(), LastError().GetErrorCode());
  }
  // The preset result of ToString, and the failure as the thread's last error.
  if (!enabled) {
    EXPECT_EQ("", Narrow(result));
  }
  const CVyrException last = LastError();
  // The test accepts a range of codes, so it does not depend on which one a drop produces.
  EXPECT_GE(last.GetErrorCode(), 200);
  EXPECT_LE(last.GetErrorCode(), 208);
  EXPECT_EQ(eQRK, last.GetThrowingInstance());
  EXPECT_THAT(Narrow(last.GetStackTrace()), EndsWith("\tat CTolvexBaseObject::ToString()\n"));
  const std::string log = LogText();
  EXPECT_EQ(0, Count(log, "Reconnecting..."));
  EXPECT_EQ(0, Count(log, "Reconnect failed."));
  // Logged when the connection was dropped, and once more as the reported failure.
  EXPECT_EQ(2, Count(log, "[QRK ERROR]: "));
}

TEST_F(ExceptionFramework, RunsOfEachRunnerAfterADrop) {
  struct Row {
    Runner runner;
    int runs;  // how often the executor ran
  };
  // The runner without a connection retries too: a failure of a nested call's connection.
  const Row rows[] = {{Runner::kConnection, 2}, {Runner::kOwnConnection, 2},
                      {Runner::kObjectCreate, 2}, {Runner::kNoConnection, 2},
                      {Runner::kInternalQRK, 1}};
  StartRuntime(false);
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.runner));
    TestProxy list = NewRemoteList();
    CountingExecutor executor;
    executor.body = [&](CVyrConnection* connection, CTolvexBaseObject*) {
      // The counter already includes the current run when the body is called, so 1 means the first
      // attempt. The second attempt returns normally.
      if (executor.runs == 1) throw Internal(206);
      (void)connection;
    };
    RunWith(list, row.runner, executor);
    // For kConnection, run 1 throws 206 and run 2 succeeds, which makes 2. For kInternalQRK the
    // failure of run 1 is final, which makes 1. Each row has its own executor, so the count starts
    // anew.
    EXPECT_EQ(row.runs, executor.runs);
  }
}

TEST_F(ExceptionFramework, AnExecutorFailingTwiceWith206RunsTwiceAndThrowsItsClass) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  // Fails on every run, so the count of 2 below comes from the runner's limit and not from a
  // success.
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) { throw Internal(206); };
  try {
    list.ExceptionFrameworkConnection(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CSocketIOException& e) {
    EXPECT_EQ(206, e.GetErrorCode());
    EXPECT_EQ(eQRK, e.GetThrowingInstance());
    EXPECT_THAT(Narrow(e.GetStackTrace()), EndsWith("\tat CTest::Run()\n"));
  }
  // The single retry leaves one "Reconnecting..." in the log, and its failure with 206 again adds
  // one "Reconnect failed.".
  EXPECT_EQ(2, executor.runs);
  EXPECT_EQ(1, Count(LogText(), "Reconnecting..."));
  EXPECT_EQ(1, Count(LogText(), "Reconnect failed."));
}

TEST_F(ExceptionFramework, OtherFailuresAreReportedAtOnce) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  // The code 308 is no connection failure, so a new connection would not help and the executor
  // runs only once.
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) { throw Internal(308); };
  try {
    list.ExceptionFrameworkConnection(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CInvalidParameterException& e) {
    EXPECT_EQ(308, e.GetErrorCode());
    EXPECT_EQ("vyrqrk::CSomeException:\nCTest::Inner()\n\tat CTest::Run()\n",
              Narrow(e.GetStackTrace()));
  }
  EXPECT_EQ(1, executor.runs);
  EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
}

TEST_F(ExceptionFramework, AJavaFailureIsReportedWithItsClassAndNotRetried) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  // The bridge answers this call with an exception, so the connection itself is intact and there
  // is no reason to reconnect.
  s_bridge->Script("execmethod/toString",
                   Steps().Exception("java.lang.IllegalStateException", "not now"));
  try {
    list.ToString();
    ADD_FAILURE() << "nothing thrown";
  } catch (const CIllegalStateException& e) {
    EXPECT_EQ(537, e.GetErrorCode());
    // The failure counts as the bridge's and not as QRK's, and the prefix of the log line checked
    // below differs in the same way.
    EXPECT_EQ(eTolvexBridge, e.GetThrowingInstance());
    EXPECT_THAT(Narrow(e.GetStackTrace()), EndsWith("\tat CTolvexBaseObject::ToString()\n"));
  }
  EXPECT_THAT(LogText(), HasSubstr("[TOLVEXBRIDGE ERROR]: not now"));
  EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
}

TEST_F(ExceptionFramework, AFailedRetryOfAnotherKindIsReportedWithoutReconnectFailed) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  executor.body = [&](CVyrConnection*, CTolvexBaseObject*) {
    // The first 206 starts the retry and the 308 ends it. The caller gets 308, the failure of the
    // second attempt, and "Reconnect failed." is not logged for this kind.
    throw Internal(executor.runs == 1 ? 206 : 308);
  };
  list.ExceptionFrameworkConnection(kContext, &executor);
  EXPECT_EQ(2, executor.runs);
  EXPECT_EQ(308, LastError().GetErrorCode());
  EXPECT_EQ(1, Count(LogText(), "Reconnecting..."));
  EXPECT_EQ(0, Count(LogText(), "Reconnect failed."));
}

TEST_F(ExceptionFramework, TheLastErrorOfAFirstAttemptStaysWhenTheRunnerClearsNothing) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  executor.body = [&](CVyrConnection*, CTolvexBaseObject*) {
    if (executor.runs == 1) throw Internal(206);
  };
  list.ExceptionFrameworkNoConnection(kContext, &executor);
  EXPECT_EQ(2, executor.runs);
  // The second attempt succeeded, yet the 206 of the first is still there. After this runner, a
  // last error other than 0 does not mean that the call failed in the end.
  EXPECT_EQ(206, LastError().GetErrorCode());
  // The runners that take a connection clear the last error at each attempt.
  CountingExecutor again;
  again.body = [&](CVyrConnection*, CTolvexBaseObject*) {
    if (again.runs == 1) throw Internal(206);
  };
  // Starts with the 206 left over from above and ends with 0, so the second attempt must have
  // cleared it.
  list.ExceptionFrameworkConnection(kContext, &again);
  EXPECT_EQ(2, again.runs);
  EXPECT_EQ(0, LastError().GetErrorCode());
}

// ---- failures before the executor runs

TEST_F(ExceptionFramework, AnInvalidProxyFailsWith314WithoutBridgeTraffic) {
  StartRuntime(false);
  const int before = static_cast<int>(s_bridge->Received().size());
  // The runner for object creation is left out, because it is meant to start with a proxy that has
  // no remote object yet.
  for (Runner runner : {Runner::kConnection, Runner::kOwnConnection, Runner::kNoConnection,
                        Runner::kInternalQRK}) {
    SCOPED_TRACE(static_cast<int>(runner));
    TestProxy invalid;
    CountingExecutor executor;
    // An empty body could not fail, so the 314 can only come from the check made before the
    // executor runs.
    executor.body = [](CVyrConnection*, CTolvexBaseObject*) {};
    RunWith(invalid, runner, executor);
    EXPECT_EQ(0, executor.runs);
    const CVyrException last = LastError();
    EXPECT_EQ(314, last.GetErrorCode());
    // The context stands directly under the class name, without a "\tat" line: here it serves as
    // the trace of the failure itself.
    EXPECT_EQ("vyrqrk::CInvalidObjectException:\nCTest::Run()\n", Narrow(last.GetStackTrace()));
  }
  EXPECT_EQ(before, static_cast<int>(s_bridge->Received().size()));
}

TEST_F(ExceptionFramework, IsInstanceOfOnAnInvalidProxyThrows314) {
  StartRuntime(true);
  TestProxy invalid;
  try {
    invalid.IsInstanceOf(CStringVariant("java.lang.Object"));
    ADD_FAILURE() << "nothing thrown";
  } catch (const CInvalidObjectException& e) {
    EXPECT_EQ(314, e.GetErrorCode());
    EXPECT_THAT(Narrow(e.GetStackTrace()), StartsWith("vyrqrk::CInvalidObjectException:\n"));
    EXPECT_THAT(Narrow(e.GetStackTrace()), HasSubstr("CTolvexBaseObject::IsInstanceOf()\n"));
  }
  // The mode can be changed while the runtime is up. The same call on the same proxy then returns
  // false instead of throwing.
  CVyrExceptionHandler::GetInstance()->EnableExceptions(false);
  EXPECT_FALSE(invalid.IsInstanceOf(CStringVariant("java.lang.Object")));
}

TEST_F(ExceptionFramework, WithoutAConnectionTheCallFailsWith315) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  // The manager goes only after the list has been created, since creating a remote object needs a
  // connection.
  CVyrConnectionManager::DeleteInstance();
  CountingExecutor executor;
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) {};
  list.ExceptionFrameworkConnection(kContext, &executor);
  EXPECT_EQ(0, executor.runs);
  EXPECT_EQ(315, LastError().GetErrorCode());
  // The context appears twice: once as the trace the failure was made with, and once as the "\tat"
  // line added when it was reported.
  EXPECT_EQ("vyrqrk::CNoConnectionAvailableException:\nCTest::Run()\n\tat CTest::Run()\n",
            Narrow(LastError().GetStackTrace()));
  // The dispatcher goes on to the same failure after its unknown-failure report.
  DispatchConnectionExecutor(kContext, &executor);
  EXPECT_EQ(0, executor.runs);
  EXPECT_EQ(315, LastError().GetErrorCode());
}

// ---- runner by runner

TEST_F(ExceptionFramework, AGivenConnectionIsUsedAndNeverGivenBack) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  // The connection stays bound to this thread until it is released by its id, which the test does
  // itself at the end.
  CVyrConnection* mine = manager->GetConnection();
  CountingExecutor executor;
  executor.body = AskToString;
  list.ExceptionFrameworkOwnConnection(kContext, mine, &executor);
  EXPECT_EQ(mine, executor.lastConnection);
  // Still bound to this thread: another thread gets a connection of its own.
  CVyrConnection* other = nullptr;
  // The second thread takes and releases its connection within itself. It is joined before the
  // pointer is compared, so the write to it is complete by then.
  std::thread([&] {
    other = manager->GetConnection();
    manager->ReleaseConnection(other->GetConnectionId());
  }).join();
  EXPECT_NE(mine, other);
  // A failure on it reports without dropping or retrying it.
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) { throw Internal(206); };
  // The executor is used a second time, so its counter has to be set back for the expected 1 to
  // mean this call alone.
  executor.runs = 0;
  list.ExceptionFrameworkOwnConnection(kContext, mine, &executor);
  EXPECT_EQ(1, executor.runs);
  EXPECT_EQ(206, LastError().GetErrorCode());
  // The pool still holds both connections, the caller's and the other thread's; the 206 has not
  // removed the one it was reported on.
  EXPECT_EQ(2, manager->GetPoolCount());
  manager->ReleaseConnection(mine->GetConnectionId());
}

TEST_P(ExceptionFrameworkBothWays, AFailingConstructionLeavesTheProxyInvalid) {
  const bool enabled = GetParam();
  StartRuntime(enabled);
  TestProxy proxy;
  CountingExecutor executor;
  executor.body = [](CVyrConnection* connection, CTolvexBaseObject* target) {
    // The proxy gets a remote object before the failure, so it would be valid if the runner left
    // it as it is. The check after the call shows that the reference is taken away again.
    static_cast<TestProxy*>(target)->SetObjRef(
        connection->NewObject(CStringVariant("java.util.ArrayList")));
    throw Internal(308);
  };
  try {
    proxy.ExceptionFrameworkConnectionObjectCreate(kContext, &executor);
    EXPECT_FALSE(enabled);
  } catch (const CInvalidParameterException&) {
    EXPECT_TRUE(enabled);
  }
  EXPECT_FALSE(proxy.IsValid());
  EXPECT_EQ(308, LastError().GetErrorCode());
}

// Runs each test of the parameterized fixture once with exceptions thrown and once with them only
// recorded.
INSTANTIATE_TEST_SUITE_P(Exceptions, ExceptionFrameworkBothWays, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Thrown" : "Recorded";
                         });

TEST_F(ExceptionFramework, ConstructionWithoutAConnectionManagerIsAnUnknownFailure) {
  // Only the exception handler is created here, without StartRuntime, so there is no connection
  // manager when the runner asks for a connection.
  CVyrExceptionHandler::CreateInstance(true, CStringVariant(LogPath().c_str()), 3)
      ->EnableExceptions(true);
  TestProxy proxy;
  CountingExecutor executor;
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) {};
  try {
    proxy.ExceptionFrameworkConnectionObjectCreate(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CQRKException& e) {
    EXPECT_EQ(301, e.GetErrorCode());
    EXPECT_EQ("CTest::Run()\n", Narrow(e.GetStackTrace()));
  }
  EXPECT_EQ(0, executor.runs);
}

TEST_F(ExceptionFramework, TheInternalRunnerTurnsAJavaFailureIntoAnUnknownOne) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) {
    // Throws the internal form of a Java failure from the body, so no bridge call is needed to
    // compare how two runners report it.
    throw CVyrInternalJavaException(CStringVariant("name"), 1, 62, Vyr::CVyrBSTR("trace\n"),
                                    CStringVariant("java.lang.NullPointerException"), 519);
  };
  try {
    list.ExceptionFrameworkInternalQRK(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CQRKException& e) {
    // The Java class and its code 519 are lost in this runner; the caller sees only the general
    // 301.
    EXPECT_EQ(301, e.GetErrorCode());
  }
  // The other runners report it as the Java failure it is.
  try {
    list.ExceptionFrameworkNoConnection(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CNullPointerException& e) {
    EXPECT_EQ("trace\n\tat CTest::Run()\n", Narrow(e.GetStackTrace()));
  }
}

TEST_F(ExceptionFramework, AnExportedExceptionFromANestedCallIsMappedAgain) {
  StartRuntime(true);
  TestProxy list = NewRemoteList();
  CountingExecutor executor;
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) {
    // Throws the exported class itself, as a nested proxy call does when exceptions are enabled,
    // and not the internal class the other tests use.
    throw CIndexOutOfBoundsException(CStringVariant("m"), CStringVariant("d"),
                                     CStringVariant("inner\n"), 324, eQRK);
  };
  try {
    list.ExceptionFrameworkConnection(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CIndexOutOfBoundsException& e) {
    // The inner trace arrives unchanged. The context is not added here, unlike for an internal
    // failure.
    EXPECT_EQ("inner\n", Narrow(e.GetStackTrace()));
  }
  // An int belongs to none of the exception classes, so it stands for anything unexpected and ends
  // as the unknown failure 301.
  executor.body = [](CVyrConnection*, CTolvexBaseObject*) { throw 42; };
  try {
    list.ExceptionFrameworkConnection(kContext, &executor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CQRKException& e) {
    EXPECT_EQ(301, e.GetErrorCode());
  }
}

TEST_F(ExceptionFramework, TheDispatcherRetriesOnceOnlyWhenNothingWentOut) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  struct Row {
    const char* failure;
    int runs;
    int reconnecting;
  };
  // The socket gone before the request's first byte, and a drop after the request was written.
  const Row rows[] = {{"before", 2, 1}, {"after", 1, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failure);
    const bool before = std::string(row.failure) == "before";
    if (!before) s_bridge->Script("execmethod/toString", Steps().Drop());
    // The log grows over both rows. Remembering its length lets the count below look only at the
    // lines of this row.
    const std::size_t logged = LogText().size();
    CountingExecutor executor;
    executor.body = [&](CVyrConnection* connection, CTolvexBaseObject*) {
      // Closes the socket on the first run only, so the request fails before anything is written
      // and the retry can succeed. That gives 2 runs, one "Reconnecting..." and a last error of 0.
      if (before && executor.runs == 1) connection->GetTPConnection()->Close();
      // The dispatcher is called without a proxy, so the list is passed here instead of the
      // executor's own argument.
      AskToString(connection, &list);
    };
    DispatchConnectionExecutor(kContext, &executor);
    EXPECT_EQ(row.runs, executor.runs);
    EXPECT_EQ(row.reconnecting, Count(LogText().substr(logged), "Reconnecting..."));
    const std::int32_t code = LastError().GetErrorCode();
    if (before) {
      EXPECT_EQ(0, code);
    } else {
      // After the drop the bridge may already have carried out the request, so the one run ends
      // with a connection error and no second attempt.
      EXPECT_TRUE(code >= 200 && code <= 299) << code;
    }
  }
}

}  // namespace
}  // namespace vyrqrk::testing
