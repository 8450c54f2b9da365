#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/wb_anim_renderer.h"

namespace wb {
namespace slide_play_manager_test {

// An animation face that counts its steps and reports done after
// `steps_until_done` of them.
class CountingAnim : public WBAnimRenderer {
 public:
  explicit CountingAnim(int steps_until_done = 1000000)
      : stepsUntilDone_(steps_until_done) {}
  ~CountingAnim() override { InvalidateAnimWeakPtrs(); }

  void NextFrame(std::unique_ptr<AnimFrame>*,
                 int play_id,
                 bool* done) override {
    lastId = play_id;
    *done = ++steps >= stepsUntilDone_;
  }
  void ApplyFrame(int, bool done, std::unique_ptr<AnimFrame>) override {
    ++applied;
    if (done)
      ++doneApplied;
  }

  std::atomic<int> steps{0};
  std::atomic<int> lastId{-1};
  int applied = 0;
  int doneApplied = 0;

 private:
  const int stepsUntilDone_;
};

class SlidePlayManagerTest : public testing::RendererFixture {
 protected:
  SlidePlayManagerTest() : manager_(WBSlidePlayManager::GetInstance()) {}

  // Waits until the play thread has run `ticks` more ticks.
  void WaitTicks(int ticks) {
    const int target = manager_->tick_count() + ticks;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager_->tick_count() < target &&
           std::chrono::steady_clock::now() < deadline) {
      base::WaitableTaskRunnerEvent(manager_->task_runner().get()).Wait();
      base::RunLoop().RunUntilIdle();
    }
    ASSERT_GE(manager_->tick_count(), target);
  }

  WBSlidePlayManager* const manager_;
};

TEST_F(SlidePlayManagerTest, UnregisteredStartsStartNoTimer) {
  ASSERT_NE(nullptr, manager_);
  CountingAnim stranger;
  manager_->StartAnim(5, &stranger);
  EXPECT_FALSE(manager_->IsPlaying(&stranger));
  EXPECT_FALSE(manager_->IsTimerRunningForTesting());
  EXPECT_EQ(0, stranger.steps.load());
  // Stopping an unknown face still stops the timer when nothing plays.
  manager_->StopAnim(&stranger);
  EXPECT_FALSE(manager_->IsTimerRunningForTesting());
}

TEST_F(SlidePlayManagerTest, TheTimerRunsWhileAnyRendererPlays) {
  CountingAnim first;
  CountingAnim second;
  manager_->Register(&first);
  manager_->Register(&second);
  manager_->StartAnim(7, &first);
  manager_->StartAnim(8, &second);
  EXPECT_TRUE(manager_->IsTimerRunningForTesting());
  WaitTicks(3);
  EXPECT_EQ(7, first.lastId.load());
  EXPECT_EQ(8, second.lastId.load());
  manager_->StopAnim(&first);
  EXPECT_FALSE(manager_->IsPlaying(&first));
  EXPECT_TRUE(manager_->IsPlaying(&second));
  EXPECT_TRUE(manager_->IsTimerRunningForTesting());
  const int first_steps = first.steps.load();
  WaitTicks(3);
  EXPECT_EQ(first_steps, first.steps.load());
  manager_->StopAnim(&second);
  EXPECT_FALSE(manager_->IsTimerRunningForTesting());
  manager_->Unregister(&first);
  manager_->Unregister(&second);
  base::RunLoop().RunUntilIdle();
  EXPECT_GT(first.applied, 0);
}

TEST_F(SlidePlayManagerTest, ADoneStepIsNotCalledAgain) {
  CountingAnim anim(2);
  manager_->Register(&anim);
  manager_->StartAnim(1, &anim);
  WaitTicks(6);
  EXPECT_EQ(2, anim.steps.load());
  EXPECT_FALSE(manager_->IsPlaying(&anim));
  // The timer runs on until the renderer stops.
  EXPECT_TRUE(manager_->IsTimerRunningForTesting());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, anim.doneApplied);
  manager_->StopAnim(&anim);
  EXPECT_FALSE(manager_->IsTimerRunningForTesting());
  manager_->Unregister(&anim);
}

TEST_F(SlidePlayManagerTest, ARendererDestroyedWhilePlayingIsForgotten) {
  for (int round = 0; round < 20; ++round) {
    auto anim = std::make_unique<CountingAnim>();
    manager_->Register(anim.get());
    manager_->StartAnim(round, anim.get());
    // Let ticks run against it from the play thread meanwhile.
    while (anim->steps.load() == 0)
      std::this_thread::yield();
    manager_->Unregister(anim.get());
    anim.reset();
    // Deliveries posted before the removal find the face gone.
    base::RunLoop().RunUntilIdle();
    WaitTicks(1);
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_FALSE(manager_->IsPlaying(nullptr));
}

TEST(SlidePlayManagerClockTest, AnInjectedClockPacesTheTimer) {
  base::MessageLoop loop;
  base::SimpleTestTickClock clock;
  WBSlidePlayManager manager(&clock);
  ASSERT_TRUE(manager.Start());
  EXPECT_EQ(&manager, WBSlidePlayManager::GetInstance());
  CountingAnim anim;
  manager.Register(&anim);
  manager.StartAnim(3, &anim);
  ASSERT_TRUE(manager.IsTimerRunningForTesting());
  // Without the clock moving, no period passes.
  for (int i = 0; i < 5; ++i)
    base::WaitableTaskRunnerEvent(manager.task_runner().get()).Wait();
  EXPECT_EQ(0, manager.tick_count());
  for (int tick = 1; tick <= 3; ++tick) {
    clock.Advance(base::TimeDelta::FromMilliseconds(1));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager.tick_count() < tick &&
           std::chrono::steady_clock::now() < deadline) {
      base::WaitableTaskRunnerEvent(manager.task_runner().get()).Wait();
    }
    EXPECT_EQ(tick, manager.tick_count());
  }
  manager.StopAnim(&anim);
  manager.Unregister(&anim);
  manager.Stop();
}

}  // namespace slide_play_manager_test
}  // namespace wb
