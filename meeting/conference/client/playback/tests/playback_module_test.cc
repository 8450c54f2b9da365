/*
 * Drives PlaybackModule through opening, playing, seeking, repairing and destruction, and checks
 * both the immediate answers and the callbacks that follow. The module lives on a thread of its
 * own; the test's thread sends it work with Ui or OnUi, which block until the work is done, and
 * then waits for lines in a shared log. Most operations therefore have two results: the returned
 * code says whether the request was taken, and a later line such as "open 0" says how it ended.
 * The records are written to a temporary directory, one intact and one that needs a repair before
 * it opens.
 */
#include "meeting/conference/client/playback/conf_playback_module.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/scoped_temp_dir.h"
#include "base/stringprintf.h"
#include "base/thread.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_shared_factory.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace conf {
namespace {

using play::test::EventLog;

// The module on a thread of its own that stands for the UI thread, with
// scripted track managers; every callback is logged with whether it came on
// that thread.
class PlaybackModuleTest : public ::testing::Test {
 protected:
  PlaybackModuleTest() : ui_("ui stand-in") {}

  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ui_.Start();
    Ui([this] {
      play::PlaySharedOptions options;
      options.temp_dir = dir_.GetPath();
      shared_ = play::CreatePlayShared(options);
      module_ = std::make_unique<PlaybackModule>(
          nullptr, [this] { return play::test::MakeScriptedFactory(&log_); });
      module_->SetCallbacks(Callbacks());
    });
  }

  void TearDown() override {
    // The module goes before the shared object, and both before the thread stops, since afterwards
    // no task could run there to destroy them.
    Ui([this] {
      module_.reset();
      shared_.reset();
    });
    ui_.Stop();
  }

  PlaybackCallbacks Callbacks() {
    PlaybackCallbacks callbacks;
    // The name is kept as a bare pointer, which holds because each caller passes a string literal.
    auto one = [this](const char* name) {
      return [this, name](int32_t value) { Log(name, value); };
    };
    callbacks.on_open_result = one("open");
    callbacks.on_play_result = one("play");
    callbacks.on_pause_result = one("pause");
    callbacks.on_continue_result = one("continue");
    callbacks.on_skip_result = one("skip");
    callbacks.on_play_progress = [this](int64_t duration, int64_t position) {
      Log("progress", duration, position);
    };
    callbacks.on_play_complete = [this] { Log("complete"); };
    callbacks.on_start_repair_result = one("startrepair");
    callbacks.on_repair_result = one("repaired");
    callbacks.on_repair_progress = [this](int64_t done, int64_t total) {
      Log("repairprogress", done, total);
    };
    return callbacks;
  }

  // Appends each value after a space, so a duration and a position of 3 make the line "progress 3
  // 3". The thread check happens here, inside the callback, because the reader of the log could no
  // longer tell where a line came from.
  template <typename... Values>
  void Log(const char* name, Values... values) {
    std::string line = name;
    ((line += " " + std::to_string(values)), ...);
    if (!ui_.task_runner()->RunsTasksInCurrentSequence())
      line += " OFF THE UI THREAD";
    log_.Add(line);
  }

  void Ui(std::function<void()> task) {
    base::WaitableEvent done;
    ui_.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                               [](std::function<void()>* task,
                                                  base::WaitableEvent* done) {
                                                 (*task)();
                                                 done->Signal();
                                               },
                                               &task, &done));
    done.Wait();
  }

  // Runs `call` on the UI stand-in; its result.
  int32_t OnUi(std::function<int32_t(PlaybackModule*)> call) {
    int32_t result = 0;
    Ui([&] { result = call(module_.get()); });
    return result;
  }

  base::FilePath Sample() {
    const base::FilePath path = dir_.GetPath().Append("sample.emvx");
    rec::test::WriteSampleRecord(path);
    return path;
  }

  // Writes one voice session with 30 pieces of data, 100000 apart: the first is at 1100000 and the
  // last at 1000000 + 100000 * 30 = 4000000. That is 3000000 after the begin, which the module
  // later reports as a duration of 3. Open refuses this record until it has been repaired.
  base::FilePath Killed() {
    rec::test::RecordStep begin;
    begin.what = rec::test::RecordStep::kBegin;
    begin.id = 1;
    begin.kind = rec::kVoice;
    begin.time = 1000000;
    begin.name = "alice";
    std::vector<rec::test::RecordStep> steps = {begin};
    for (int i = 0; i < 30; ++i) {
      rec::test::RecordStep data;
      data.id = 1;
      data.time = 1000000 + 100000 * (i + 1);
      data.payload = rec::test::Bytes(100, static_cast<uint8_t>(i));
      steps.push_back(data);
    }
    const base::FilePath path = dir_.GetPath().Append("killed.emvx");
    rec::test::WriteScriptedRecord(path, 1000000, steps, false);
    return path;
  }

  // Declared first and so destroyed last: the record files stay until the other members are gone.
  base::ScopedTempDir dir_;
  base::Thread ui_;
  EventLog log_;
  std::unique_ptr<play::PlayShared> shared_;
  std::unique_ptr<PlaybackModule> module_;
};

TEST_F(PlaybackModuleTest, ARecordWithoutTablesIsRefused) {
  EXPECT_EQ(OnUi([&](PlaybackModule* m) { return m->Open(Killed().value()); }),
            -2404);
  EXPECT_FALSE(OnUi([](PlaybackModule* m) { return m->IsOpened(); }));
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->handle() ? 1 : 0; }), 0);
  // A refused open leaves nothing to close, so Close answers as it does on a module that was never
  // opened.
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Close(); }), -2035);
  Ui([this] { EXPECT_FALSE(shared_->initialised()); });
}

// What each operation answers while a repair runs, and after it.
TEST_F(PlaybackModuleTest, WhileRepairing) {
  // An intact record: StartRepair answers -2408 for it, yet the module counts as repairing from
  // then on, until StopRepair. The table below depends on that state, not on a repair at work.
  const base::FilePath sample = Sample();
  EXPECT_EQ(
      OnUi([&](PlaybackModule* m) { return m->StartRepair(sample.value()); }),
      -2408);
  EXPECT_TRUE(OnUi([](PlaybackModule* m) { return m->IsRepairing(); }));
  int64_t seconds = 0;
  struct Case {
    const char* name;
    std::function<int32_t(PlaybackModule*)> call;
    int32_t result;
  } const kCases[] = {
      {"Open", [&](PlaybackModule* m) { return m->Open(sample.value()); },
       -2035},
      {"StartRepair",
       [&](PlaybackModule* m) { return m->StartRepair(sample.value()); },
       -2035},
      // Continue reaches the play centre, which is not started for a repair.
      {"Continue", [](PlaybackModule* m) { return m->Continue(); }, -1},
      {"Pause", [](PlaybackModule* m) { return m->Pause(); }, -2035},
      {"Play", [](PlaybackModule* m) { return m->Play({}); }, -2035},
      {"Seek", [](PlaybackModule* m) { return m->Seek(1); }, -2035},
      {"GetPosition",
       [&](PlaybackModule* m) { return m->GetPosition(&seconds); }, -2035},
      {"Close", [](PlaybackModule* m) { return m->Close(); }, -2035},
      {"Sessions",
       [](PlaybackModule* m) {
         // Starts with three entries, so a size of 0 proves that the list was emptied and not
         // merely left alone.
         std::vector<PlaybackTrack> tracks(3);
         m->GetTrackList(&tracks, 0);
         return static_cast<int32_t>(tracks.size());
       },
       0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(OnUi(c.call), c.result) << c.name;
  // The first call ends the repairing state and the second finds none to end. Only after that is
  // Open accepted again.
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->StopRepair(); }), 0);
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->StopRepair(); }), -2035);
  EXPECT_EQ(OnUi([&](PlaybackModule* m) { return m->Open(sample.value()); }),
            0);
  ASSERT_TRUE(log_.WaitFor("open 0"));
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Close(); }), 0);
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Close(); }), -2035);
}

// A killed record: repaired through the module, then opened and played to
// its end, every report on the UI thread.
TEST_F(PlaybackModuleTest, RepairOpenPlaySeekAndComplete) {
  const base::FilePath path = Killed();
  ASSERT_EQ(
      OnUi([&](PlaybackModule* m) { return m->StartRepair(path.value()); }), 0);
  // The end of the repair does not end the repairing state by itself: StopRepair still answers 0
  // afterwards, and it has to come before Open, which is refused while repairing.
  ASSERT_TRUE(log_.WaitFor("repaired"));
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->StopRepair(); }), 0);
  EXPECT_EQ(log_.Matching("startrepair"),
            std::vector<std::string>{"startrepair 0"});
  EXPECT_EQ(log_.Matching("repaired"), std::vector<std::string>{"repaired 0"});
  ASSERT_FALSE(log_.Matching("repairprogress").empty());

  ASSERT_EQ(OnUi([&](PlaybackModule* m) { return m->Open(path.value()); }), 0);
  ASSERT_TRUE(log_.WaitFor("open 0"));
  std::vector<std::string> names;
  // The list is read on the module's thread; names can be filled from there because Ui waits for
  // the task.
  Ui([&] {
    std::vector<PlaybackTrack> tracks;
    module_->GetTrackList(&tracks, 0);
    for (const PlaybackTrack& track : tracks)
      names.push_back(track.name + "/" + std::to_string(track.kind));
  });
  EXPECT_EQ(names, std::vector<std::string>{"alice/1"});
  int64_t duration = 0;
  EXPECT_EQ(OnUi([&](PlaybackModule* m) { return m->GetDuration(&duration); }),
            0);
  EXPECT_EQ(duration, 3);
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Play({"alice"}); }), 0);
  ASSERT_TRUE(log_.WaitFor("play 0"));
  // The outcome of a seek arrives through the skip callback, hence the line "skip 0".
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Seek(2); }), 0);
  ASSERT_TRUE(log_.WaitFor("skip 0"));
  ASSERT_TRUE(log_.WaitFor("complete"));
  EXPECT_TRUE(log_.WaitFor("progress 3 3"));
  // Covers every line logged so far, those of the repair as well as those of the playback.
  for (const std::string& line : log_.lines())
    EXPECT_EQ(line.find("OFF THE UI THREAD"), std::string::npos) << line;
  EXPECT_EQ(OnUi([](PlaybackModule* m) { return m->Close(); }), 0);
}

// Gone while playing or repairing, the module hears nothing more.
TEST_F(PlaybackModuleTest, DestroyedWhilePlayingOrRepairing) {
  struct Case {
    bool repair;
  } const kCases[] = {{false}, {true}};
  for (const Case& c : kCases) {
    const base::FilePath path = c.repair ? Killed() : Sample();
    if (c.repair) {
      ASSERT_EQ(
          OnUi([&](PlaybackModule* m) { return m->StartRepair(path.value()); }),
          0);
      // Waits for the start only, not for the end of the repair, so the module may be destroyed in
      // the middle of it.
      ASSERT_TRUE(log_.WaitFor("startrepair 0"));
    } else {
      ASSERT_EQ(OnUi([&](PlaybackModule* m) { return m->Open(path.value()); }),
                0);
      ASSERT_TRUE(log_.WaitFor("open 0"));
      ASSERT_EQ(OnUi([](PlaybackModule* m) { return m->Play({}); }), 0);
      ASSERT_TRUE(log_.WaitFor("play 0"));
    }
    // Destruction and the marker share one task, so no callback task can run between them and any
    // line after the marker came from a module already gone.
    Ui([this] {
      module_.reset();
      log_.Add("destroyed");
    });
    // Whatever was posted before runs now, and must not reach it.
    Ui([] {});
    // A second pass catches a task that was itself posted by one run in the first.
    Ui([] {});
    EXPECT_EQ(log_.lines().back(), "destroyed") << c.repair;
    Ui([this] {
      // Destroying the module is enough to release the shared object; no Close or StopRepair came
      // before.
      EXPECT_FALSE(shared_->initialised());
      // The next round needs a working module again, with its callbacks set anew.
      module_ = std::make_unique<PlaybackModule>(
          nullptr, [this] { return play::test::MakeScriptedFactory(&log_); });
      module_->SetCallbacks(Callbacks());
    });
    // Without this, the next round's waits could be met by lines of the round before.
    log_.Clear();
  }
}

}  // namespace
}  // namespace conf
