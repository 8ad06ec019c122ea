// Faults of a plug-in that the engine must survive: an exception on the controller thread and
// texts written into the engine's buffers without a terminator.
#include "engine/WrapperLoader.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

class FaultTest : public JobFixture {
 protected:
  void InitRogue(const char* mode) {
    SetVariable("ROGUE_WRAPPER_MODE", mode);
    SetVariable(kWrapperPathVariable, (ProgramFolder() + "\\WLKRogueWrapper").c_str());
    InitLumet();
  }
  void TearDown() override {
    JobFixture::TearDown();
    SetVariable("ROGUE_WRAPPER_MODE", nullptr);
  }
};

TEST_F(FaultTest, ExceptionOnTheControllerThreadEndsTheJobInError) {
  InitRogue("throw-state");
  SetLocalJob();
  ASSERT_EQ(0, job->Start());
  ASSERT_TRUE(WaitUntil([&] { return Controller()->Exited(); }));
  EXPECT_TRUE(CapturedLog::Contains("Exception occurred in Controller thread"));
  EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
  EXPECT_EQ(4, job->GetLastError());  // no cycle clears it any more
  EXPECT_EQ(6, job->GetState());      // not "running" for ever
  EXPECT_EQ(0, job->Destroy());       // the thread is gone: Destroy still returns
}

TEST_F(FaultTest, UnterminatedCompletionTextAndPathAreCut) {
  InitRogue("unterminated");
  SetLocalJob();
  ASSERT_EQ(0, job->Start());
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_EQ("Complete" + std::string(kWLKTextBufferSize - 1, 'c'), Controller()->GetResult());
  const std::vector<ResultItem> items = Controller()->ResultItems();
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(std::string(kWLKResultPathMax, 'p'), items[0].path);
  char buffer[kZembrixBufferSize];
  EXPECT_EQ(0, job->GetParam("ResultMetadataPath", buffer));
  EXPECT_EQ(std::string(kZembrixBufferSize - 1, 'p'), std::string(buffer));
}

TEST_F(FaultTest, UnterminatedErrorTextIsCut) {
  InitRogue("unterminated-error");
  SetLocalJob();
  ASSERT_EQ(0, job->Start());
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_EQ(std::string(kWLKTextBufferSize - 1, 'e'), Controller()->GetErrorString());
  EXPECT_EQ("Error", Param("Result"));
}

}  // namespace
}  // namespace enginetest
