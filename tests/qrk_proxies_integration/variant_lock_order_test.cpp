// The main object's lock before any value's: threads that share one variant or object array, one
// of them creating through the main object with the array as arguments, the others building
// proxies from the array, its elements or a node it takes, never wait for each other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

constexpr int kRounds = 100;
// Ample for the loops when nothing waits; a lock-order cycle stops them within a second.
constexpr std::chrono::seconds kBound{20};

CStringVariant Str(const char* text) { return CStringVariant(text); }

class ValueLockOrder : public ProjectTest {
 protected:
  // Runs each body on a thread of its own, all at once, until each has run kRounds times: the
  // quick ones go on meanwhile. Threads that wait for each other for good cannot be joined: the
  // process then ends as failed instead of hanging.
  static void RunTogether(std::initializer_list<std::function<void()>> bodies) {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t finished = 0;
    std::atomic<std::size_t> shortOfRounds{bodies.size()};
    std::vector<std::thread> threads;
    for (const std::function<void()>& body : bodies) {
      threads.emplace_back([&, body] {
        for (int round = 1; shortOfRounds > 0; ++round) {
          body();
          if (round == kRounds) --shortOfRounds;
        }
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        changed.notify_all();
      });
    }
    bool done = false;
    {
      std::unique_lock<std::mutex> lock(mutex);
      done = changed.wait_for(lock, kBound, [&] { return finished == threads.size(); });
    }
    if (!done) {
      std::fprintf(stderr, "The threads wait for each other: a lock-order cycle.\n");
      std::fflush(stderr);
      std::_Exit(1);
    }
    for (std::thread& thread : threads) thread.join();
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

TEST_F(ValueLockOrder, AVariantsFallbackCollectionAgainstACreatorOfItsArray) {
  CVariantArray arguments;
  arguments.Add(5);
  RunTogether({[&] { Count(arguments.Get(0).GetNodeCollection()); },
               [&] { CreateListFrom(arguments); }});
  EXPECT_EQ(0, m_failures);
}

TEST_F(ValueLockOrder, ACollectionOfAnArrayAgainstACreatorOfTheSameArray) {
  CVariantArray arguments;
  arguments.Add(5);
  // An int element is refused (code 314) once the locks are taken; nothing reaches the bridge.
  RunTogether({[&] { CNodeCollection collection(arguments); },
               [&] { CreateListFrom(arguments); }});
  EXPECT_EQ(0, m_failures);
}

TEST_F(ValueLockOrder, APropertyBatchAgainstACreatorOfItsKeys) {
  CVariantArray keys;
  keys.Add(CPropertyKey(Str("Index")));
  const CVariantArray nodes = Children(Numbered(Project("LockOrder"), "f", 2));
  // Each collection's first batch makes the two link keys through the main object.
  RunTogether({[&] {
                 CNodeCollection collection(nodes);
                 if (collection.GetNextProperties(keys, false, true).GetSize() != 2) ++m_failures;
               },
               [&] {
                 Count(CTolvexBaseObject::CreateObject(Str("java.util.Collections"),
                                                       Str("singletonList"),
                                                       Str("Ljava.lang.Object;"), keys));
               }});
  EXPECT_EQ(0, m_failures);
}

// A moniker of a node holds the node's lock while it waits for the main object's: the array that
// takes the node must not hold its own lock meanwhile, since the creator of an array from it
// waits for that under the main object's.
TEST_F(ValueLockOrder, AnObjectArrayTakingANodeAgainstACreatorOfTheArrayAndAMonikerOfTheNode) {
  const CNode node = File(Project("LockOrderArray"), "a");
  CObjectArray objects;
  RunTogether({[&] {
                 objects.Clear();
                 objects.Add(node);
               },
               [&] { Count(CTolvexBaseObject::CreateArray(objects, Str("net.vyr.Tolvex.Node"))); },
               [&] {
                 if (!CObjectMoniker(node).IsValid()) ++m_failures;
               }});
  EXPECT_EQ(0, m_failures);
}

}  // namespace
}  // namespace vyrqrk::testing
