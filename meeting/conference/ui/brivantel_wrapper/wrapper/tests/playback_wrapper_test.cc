// The playback wrapper over the module's own callback table: each of the
// ten entries reaches its observer operation with its arguments unchanged,
// observers keeping the defaults see nothing, nothing reaches a destroyed
// wrapper, and over the engine without a playback module the requests are
// refused at once.
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_playback_wrapper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/capturing_modules.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

class PlaybackRecorder final : public ConfPlaybackWrapper::Observer {
 public:
  explicit PlaybackRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnOpenResult(int32_t r) override { Log("Open", r); }
  void OnPlayResult(int32_t r) override { Log("Play", r); }
  void OnPauseResult(int32_t r) override { Log("Pause", r); }
  void OnContinueResult(int32_t r) override { Log("Continue", r); }
  void OnSkipResult(int32_t r) override { Log("Skip", r); }
  void OnPlayProgress(int64_t length, int64_t position) override {
    Log("Progress", length, position);
  }
  void OnPlayComplete() override { log_->push_back("Complete"); }
  void OnStartRepairResult(int32_t r) override { Log("StartRepair", r); }
  void OnRepairResult(int32_t r) override { Log("Repair", r); }
  void OnRepairProgress(int64_t processed, int64_t length) override {
    Log("RepairProgress", processed, length);
  }

 private:
  void Log(const char* what, int64_t a) {
    log_->push_back(std::string(what) + "(" + std::to_string(a) + ")");
  }
  void Log(const char* what, int64_t a, int64_t b) {
    log_->push_back(std::string(what) + "(" + std::to_string(a) + "," +
                    std::to_string(b) + ")");
  }
  std::vector<std::string>* const log_;
};

// Keeps every default.
class SilentPlaybackObserver final : public ConfPlaybackWrapper::Observer {};

class PlaybackWrapperTest : public testing::Test {
 protected:
  void SetUp() override { EnsureUiThread(); }
  CapturingPlayback module_;
  std::vector<std::string> log_;
};

TEST_F(PlaybackWrapperTest, EveryEntryReachesItsOperationUnchanged) {
  ConfPlaybackWrapper wrapper(&module_);
  EXPECT_EQ(wrapper.playback(), &module_);
  ASSERT_EQ(module_.given.size(), 1u);
  SilentPlaybackObserver silent;
  PlaybackRecorder recorder(&log_);
  wrapper.AddObserver(&silent);
  wrapper.AddObserver(&recorder);

  struct Case {
    const char* name;
    std::function<void(const PlaybackCallbacks&)> raise;
    std::string expected;
  } kCases[] = {
      {"opened", [](auto& t) { t.on_open_result(0); }, "Open(0)"},
      {"record without tables", [](auto& t) { t.on_open_result(-2404); },
       "Open(-2404)"},
      {"played", [](auto& t) { t.on_play_result(0); }, "Play(0)"},
      {"paused", [](auto& t) { t.on_pause_result(0); }, "Pause(0)"},
      {"continued", [](auto& t) { t.on_continue_result(0); }, "Continue(0)"},
      {"failed seek", [](auto& t) { t.on_skip_result(-2000); }, "Skip(-2000)"},
      {"tick of a long record",
       [](auto& t) { t.on_play_progress(int64_t{1} << 33, 61); },
       "Progress(8589934592,61)"},
      {"complete", [](auto& t) { t.on_play_complete(); }, "Complete"},
      {"repair unreadable", [](auto& t) { t.on_start_repair_result(-2402); },
       "StartRepair(-2402)"},
      {"repair chunk", [](auto& t) { t.on_repair_progress(32768, 100000); },
       "RepairProgress(32768,100000)"},
      {"repaired", [](auto& t) { t.on_repair_result(0); }, "Repair(0)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    c.raise(module_.current());
    EXPECT_EQ(log_, std::vector<std::string>{c.expected});
  }
}

TEST_F(PlaybackWrapperTest, NoEventReachesADestroyedWrapper) {
  PlaybackRecorder recorder(&log_);
  {
    ConfPlaybackWrapper wrapper(&module_);
    wrapper.AddObserver(&recorder);
    module_.current().on_play_complete();
    EXPECT_EQ(log_, std::vector<std::string>{"Complete"});
  }
  ASSERT_EQ(module_.given.size(), 2u);
  const PlaybackCallbacks& withdrawn = module_.current();
  EXPECT_FALSE(withdrawn.on_open_result || withdrawn.on_play_result ||
               withdrawn.on_pause_result || withdrawn.on_continue_result ||
               withdrawn.on_skip_result || withdrawn.on_play_progress ||
               withdrawn.on_play_complete || withdrawn.on_start_repair_result ||
               withdrawn.on_repair_result || withdrawn.on_repair_progress);
  log_.clear();
  module_.given.front().on_play_progress(10, 1);
  module_.given.front().on_repair_result(0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PlaybackWrapperTest, TheEngineWithoutTheModuleRefusesAtOnce) {
  EngineImpl* engine = new EngineImpl();
  engine->AddRef();
  {
    ConfPlaybackWrapper wrapper(engine);
    PlaybackRecorder recorder(&log_);
    wrapper.AddObserver(&recorder);
    Playback* playback = wrapper.playback();
    EXPECT_FALSE(playback->IsOpened());
    EXPECT_FALSE(playback->IsRepairing());
    EXPECT_EQ(playback->Open("/nonexistent.rec"), -1);
    EXPECT_EQ(playback->StartRepair("/nonexistent.rec"), -1);
    EXPECT_EQ(playback->Seek(1), common::PLAYBACK_STATE);
    EXPECT_EQ(playback->Close(), common::PLAYBACK_STATE);
    EXPECT_EQ(playback->StopRepair(), common::PLAYBACK_STATE);
    // A refusal raises no event.
    EXPECT_TRUE(log_.empty());
  }
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

}  // namespace
}  // namespace conf
