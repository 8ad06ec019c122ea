// The main object's lock before any value's: two threads that share one variant array, one of
// them creating through the main object with the array as arguments, the other building a
// proxy from the array or its elements, never wait for each other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "qrk/proxies/CNodeCollection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

constexpr int kRounds = 100;
// Ample for both loops when nothing waits; a lock-order cycle stops them within a second.
constexpr std::chrono::seconds kBound{20};

CStringVariant Str(const char* text) { return CStringVariant(text); }

class VariantLockOrder : public ProjectTest {
 protected:
  // Runs both bodies kRounds times each, on two threads at once. Two threads that wait for each
  // other for good cannot be joined: the process then ends as failed instead of hanging.
  static void RunTogether(const std::function<void()>& first,
                          const std::function<void()>& second) {
    std::mutex mutex;
    std::condition_variable changed;
    int finished = 0;
    auto loop = [&](const std::function<void()>& body) {
      return std::thread([&, body] {
        for (int i = 0; i < kRounds; ++i) body();
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        changed.notify_all();
      });
    };
    std::thread a = loop(first);
    std::thread b = loop(second);
    bool done = false;
    {
      std::unique_lock<std::mutex> lock(mutex);
      done = changed.wait_for(lock, kBound, [&] { return finished == 2; });
    }
    if (!done) {
      std::fprintf(stderr, "The two threads wait for each other: lock-order cycle.\n");
      std::fflush(stderr);
      std::_Exit(1);
    }
    a.join();
    b.join();
  }

  // The creator that takes the main object's lock and then each argument's.
  void CreateListFrom(const CVariantArray& arguments) {
    Count(CTolvexBaseObject::CreateObject(Str("java.util.ArrayList"), Str("I"), arguments));
  }
  // A result that is not valid, or a failure recorded on the calling thread.
  void Count(CTolvexBaseObject result) {
    if (!result.IsValid() ||
        CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0) {
      ++m_failures;
    }
  }

  std::atomic<int> m_failures{0};
};

TEST_F(VariantLockOrder, AVariantsFallbackCollectionAgainstACreatorOfItsArray) {
  CVariantArray arguments;
  arguments.Add(5);
  RunTogether([&] { Count(arguments.Get(0).GetNodeCollection()); },
              [&] { CreateListFrom(arguments); });
  EXPECT_EQ(0, m_failures);
}

TEST_F(VariantLockOrder, ACollectionOfAnArrayAgainstACreatorOfTheSameArray) {
  CVariantArray arguments;
  arguments.Add(5);
  // An int element is refused (code 314) once the locks are taken; nothing reaches the bridge.
  RunTogether([&] { CNodeCollection collection(arguments); },
              [&] { CreateListFrom(arguments); });
  EXPECT_EQ(0, m_failures);
}

TEST_F(VariantLockOrder, APropertyBatchAgainstACreatorOfItsKeys) {
  CVariantArray keys;
  keys.Add(CPropertyKey(Str("Index")));
  const CVariantArray nodes = Children(Numbered(Project("LockOrder"), "f", 2));
  // Each collection's first batch makes the two link keys through the main object.
  RunTogether(
      [&] {
        CNodeCollection collection(nodes);
        if (collection.GetNextProperties(keys, false, true).GetSize() != 2) ++m_failures;
      },
      [&] {
        Count(CTolvexBaseObject::CreateObject(Str("java.util.Collections"), Str("singletonList"),
                                              Str("Ljava.lang.Object;"), keys));
      });
  EXPECT_EQ(0, m_failures);
}

}  // namespace
}  // namespace vyrqrk::testing
