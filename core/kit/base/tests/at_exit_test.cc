#include "base/at_exit.h"

#include <atomic>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

std::vector<int>* g_order = nullptr;

void Record(void* value) {
  g_order->push_back(*static_cast<int*>(value));
}

class AtExitTest : public ::testing::Test {
 protected:
  void SetUp() override { g_order = &order_; }
  void TearDown() override { g_order = nullptr; }
  std::vector<int> order_;
};

TEST_F(AtExitTest, CallbacksRunLastFirst) {
  static int one = 1, two = 2, three = 3;
  ShadowingAtExitManager manager;
  AtExitManager::RegisterCallback(&Record, &one);
  AtExitManager::RegisterTask(BindOnce(&Record, &two));
  AtExitManager::RegisterCallback(&Record, &three);
  EXPECT_TRUE(order_.empty());
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ(order_, std::vector<int>({3, 2, 1}));

  // Processing forgets what ran.
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ(order_.size(), 3u);
}

TEST_F(AtExitTest, DestructionRunsWhatIsLeft) {
  static int one = 1, two = 2;
  {
    ShadowingAtExitManager manager;
    AtExitManager::RegisterCallback(&Record, &one);
    AtExitManager::RegisterCallback(&Record, &two);
  }
  EXPECT_EQ(order_, std::vector<int>({2, 1}));
}

TEST_F(AtExitTest, CallbackRegisteredWhileProcessingAlsoRuns) {
  static int first = 1, nested = 2;
  ShadowingAtExitManager manager;
  AtExitManager::RegisterTask(BindOnce([] {
    Record(&first);
    AtExitManager::RegisterCallback(&Record, &nested);
  }));
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ(order_, std::vector<int>({1, 2}));
}

TEST_F(AtExitTest, ShadowingManagerOnlyRunsItsOwnCallbacks) {
  static int outer_value = 1, inner_value = 2;
  {
    ShadowingAtExitManager outer;
    AtExitManager::RegisterCallback(&Record, &outer_value);
    {
      ShadowingAtExitManager inner;
      AtExitManager::RegisterCallback(&Record, &inner_value);
    }
    EXPECT_EQ(order_, std::vector<int>({2}));
  }
  EXPECT_EQ(order_, std::vector<int>({2, 1}));
}

TEST_F(AtExitTest, WithoutManagerRegistrationIsDropped) {
  static int value = 1;
  ASSERT_FALSE(AtExitManager::IsActive());
  AtExitManager::RegisterCallback(&Record, &value);
  AtExitManager::ProcessCallbacksNow();
  {
    AtExitManager manager;
    EXPECT_TRUE(AtExitManager::IsActive());
  }
  EXPECT_TRUE(order_.empty());
  EXPECT_FALSE(AtExitManager::IsActive());
}

TEST_F(AtExitTest, RegistrationFromManyThreads) {
  std::atomic<int> ran{0};
  {
    ShadowingAtExitManager manager;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&ran] {
        for (int i = 0; i < 100; ++i) {
          AtExitManager::RegisterTask(BindOnce(
              [](std::atomic<int>* counter) { counter->fetch_add(1); }, &ran));
        }
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    EXPECT_EQ(ran.load(), 0);
  }
  EXPECT_EQ(ran.load(), 800);
}

TEST(AtExitDeathTest, SecondPlainManagerFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AtExitManager manager;
  EXPECT_DEATH(AtExitManager second, "ShadowingAtExitManager");
}

}  // namespace
}  // namespace base
