/*
 * Exercises the LOG and CHECK macros. The fixture installs a handler that records messages, while
 * the forms that end the process run as gtest death tests in a child process. The handler is a
 * plain function, so it reaches the running test's vector through a global pointer that SetUp sets
 * and TearDown clears.
 */
#include "base/logging.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

std::vector<std::string>* g_seen = nullptr;

bool Capture(logging::LogSeverity,
             const char*,
             int,
             size_t start,
             const std::string& str) {
  if (g_seen)
    g_seen->push_back(str.substr(start));
  return true;
}

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    logging::SetLogMessageHandler(&Capture);
  }
  void TearDown() override {
    logging::SetLogMessageHandler(nullptr);
    // The minimum level outlives a test, so one that raised it would otherwise silence the next.
    logging::SetMinLogLevel(logging::LOG_INFO);
    g_seen = nullptr;
  }
  std::vector<std::string> seen_;
};

TEST_F(LoggingTest, HandlerSeesTextAfterPrefix) {
  LOG(WARNING) << "value=" << 42;
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0], "value=42\n");
}

TEST_F(LoggingTest, BelowMinimumLevelIsNotEvaluated) {
  logging::SetMinLogLevel(logging::LOG_ERROR);
  int evaluated = 0;
  LOG(INFO) << ++evaluated;
  LOG(WARNING) << ++evaluated;
  LOG(ERROR) << ++evaluated;
  // Just the ERROR line streams its operand, taking evaluated from 0 to 1.
  EXPECT_EQ(evaluated, 1);
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(LoggingTest, PassingCheckDoesNotEvaluateMessage) {
  int evaluated = 0;
  CHECK(1 + 1 == 2) << ++evaluated;
  EXPECT_EQ(evaluated, 0);
}

TEST(LoggingDeathTest, FailedCheckEndsProcessWithItsCondition) {
  int x = 3;
  EXPECT_DEATH(CHECK(x == 4) << "extra", "Check failed: x == 4\\. extra");
  EXPECT_DEATH(CHECK_EQ(x, 5), "Check failed: ");
}

TEST(LoggingDeathTest, FatalLogEndsProcess) {
  EXPECT_DEATH(LOG(FATAL) << "boom", "boom");
}

}  // namespace
