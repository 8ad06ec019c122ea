// The call listeners' default answers, the owning pointer, and events without a Java object.
#include <gtest/gtest.h>

#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"

namespace vyrqrk {
namespace {

// Every default event handler answers 0, while NotifyUser answers 1 until an index is set. The
// events are built from null pointers, so these answers must not depend on a Java object.
TEST(CallListeners, DefaultsAnswerZeroAndTheUserListenerItsIndex) {
  COperationListener operation;
  CFileOperationListener file;
  CUserListener user;
  COperationEvent operationEvent(nullptr, nullptr);
  CFileOperationEvent fileEvent(nullptr, nullptr);
  CUserEvent userEvent(nullptr, nullptr);
  EXPECT_EQ(0, operation.OperationStarted(operationEvent));
  EXPECT_EQ(0, operation.OperationProgress(operationEvent));
  EXPECT_EQ(0, operation.OperationFinished(operationEvent));
  EXPECT_EQ(0, file.FileOperationStarted(fileEvent));
  EXPECT_EQ(0, file.FileOperationProgress(fileEvent));
  EXPECT_EQ(0, file.FileOperationFinished(fileEvent));
  EXPECT_EQ(1, user.NotifyUser(userEvent));
  ListenerAccess::SetDefaultIndex(user, 3);
  EXPECT_EQ(3, user.NotifyUser(userEvent));
  // The index is part of the listener's value: copy construction and assignment both carry the 3
  // instead of falling back to 1.
  CUserListener copy(user);
  EXPECT_EQ(3, copy.NotifyUser(userEvent));
  CUserListener assigned;
  assigned = user;
  EXPECT_EQ(3, assigned.NotifyUser(userEvent));
}

TEST(Events, OnlyAnObjectWithAnIdOnAConnectionMakesAValidEvent) {
  jobject none;
  EXPECT_FALSE(CNodeEvent(nullptr, nullptr).IsValid());
  // An object pointer without a connection is not enough.
  EXPECT_FALSE(CNodeEvent(&none, nullptr).IsValid());
  // The values are separate bits, so flags can be combined: 1 | 4 is 5.
  EXPECT_EQ(1, COperationEvent::NO_PROGRESS);
  EXPECT_EQ(2, COperationEvent::NO_CANCEL);
  EXPECT_EQ(4, COperationEvent::BEGIN_STAGE);
}

TEST(AutoPointer, OwnsFreesOnReplaceAndDetaches) {
  // Adds one to the caller's counter for each destructor run, so the count shows when an object is
  // freed.
  struct Counted {
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    virtual ~Counted() { ++*m_deleted; }
    int* m_deleted;
  };
  int deleted = 0;
  {
    CAutoPointer<Counted> pointer(new Counted(&deleted));
    // Assigning a new object frees the one held before, hence 1.
    pointer = new Counted(&deleted);
    EXPECT_EQ(1, deleted);
    // Detach hands ownership to the caller and leaves the pointer null, so the delete below is the
    // second free and not a double one.
    Counted* kept = pointer.Detach();
    EXPECT_EQ(nullptr, pointer.operator->());
    delete kept;
    EXPECT_EQ(2, deleted);
    // The pointer is empty here, so nothing is freed now; leaving the block frees this third
    // object.
    pointer = new Counted(&deleted);
  }
  EXPECT_EQ(3, deleted);
}

}  // namespace
}  // namespace vyrqrk
