// The record module's media recordings over the real recorders and files:
// a test desktop and test tones recorded into files that are decoded
// back, the live outputs sharing their recorder, the mixed recording fed
// by a module observer, the single-point files, and the rules of starts,
// stops and notifications.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/file_util.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/media_file/ffmpeg_media_file_writer.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/media_file/tests/support/silent_listener.h"
#include "core/vv/record/tests/support/record_test_sources.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/client_record_module.h"
#include "meeting/conference/record/conf_record_impl.h"
#include "meeting/conference/record/mix_background_image.h"

extern "C" {
#include <libavutil/log.h>
}

namespace conf {
namespace {

// The checks on decoded pictures lean on index 2 for red and index 1 for blue, where each colour
// has its 240 and the other is far off; a margin of 20 leaves room for what lossy coding changes.
constexpr uint8_t kRed[3] = {81, 90, 240};
constexpr uint8_t kBlue[3] = {41, 240, 110};
// Two tones far apart, so that TonePower can tell the voice from the computer's sound in one mixed
// track.
constexpr double kVoiceTone = 440;
constexpr double kSystemTone = 1000;
// The mixer's picture-in-picture layout.
constexpr int32_t kPictureInPicture = 4;

// Counts what a recorder hands its sinks.
class CountingSink : public vv::MediaRecordSink {
 public:
  // The lock is taken wherever the fields are touched: the test reads them while a recorder may
  // still be calling from another thread.
  void OnStart(Source*, const vv::MediaRecordFormat& format) override {
    base::AutoLock hold(lock_);
    format_ = format;
  }
  void OnStop() override {}
  void OnVideoFrame(const vv::VideoFrame&, const base::TimeTicks&) override {
    base::AutoLock hold(lock_);
    ++pictures_;
  }
  void OnAudioData(const scoped_refptr<base::RefCountedBytes>&,
                   int,
                   int,
                   int,
                   const base::TimeTicks&) override {
    base::AutoLock hold(lock_);
    ++blocks_;
  }
  void OnEncodedVideoFrame(const vv::EncodedVideoFrame&,
                           const std::vector<uint64_t>&) override {}
  int pictures() {
    base::AutoLock hold(lock_);
    return pictures_;
  }
  int blocks() {
    base::AutoLock hold(lock_);
    return blocks_;
  }
  vv::MediaRecordFormat format() {
    base::AutoLock hold(lock_);
    return format_;
  }

 private:
  base::Lock lock_;
  vv::MediaRecordFormat format_;
  // The counts run on from one recording to the next, so FeedScreen compares them with numbers
  // taken at its start.
  int pictures_ = 0;
  int blocks_ = 0;
};

// Writes down every record-observer call as "<call> <done> <error> <path>".
class OutputLog : public RecordObserver {
 public:
// Makes one override per call name; #name turns the method's name into the text of its log line.
#define BRV_LOG_CALL(name)                          \
  void name(const RecordOutputResult& r) override { \
    Add(#name, r);                                  \
  }
  BRV_LOG_CALL(OnScreenRecordOpened)
  BRV_LOG_CALL(OnScreenRecordSaved)
  BRV_LOG_CALL(OnScreenRecordClosed)
  BRV_LOG_CALL(OnMixRecordOpened)
  BRV_LOG_CALL(OnMixRecordSaved)
  BRV_LOG_CALL(OnMixRecordClosed)
  BRV_LOG_CALL(OnScreenLiveOpened)
  BRV_LOG_CALL(OnScreenLiveSaved)
  BRV_LOG_CALL(OnScreenLiveClosed)
  BRV_LOG_CALL(OnMixLiveOpened)
  BRV_LOG_CALL(OnMixLiveSaved)
  BRV_LOG_CALL(OnMixLiveClosed)
#undef BRV_LOG_CALL

  bool Has(const std::string& line) const {
    // The whole line has to match: a result with another done flag, error kind or path is not
    // found.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // There is no lock here, so the calls have to come on the test's own thread, while it runs its
  // message loop or is inside a call to the module.
  std::vector<std::string> lines;

 private:
  void Add(const char* name, const RecordOutputResult& r) {
    // A file opened without error reads "OnScreenRecordOpened 1 0 " followed by its path.
    lines.push_back(std::string(name) + " " + (r.done ? "1" : "0") + " " +
                    std::to_string(r.error_kind) + " " + r.path);
  }
};

// A conference module as the record module sees it: it logs the media
// notifications, feeds the mixing recorder its two cameras and its voice,
// and holds the single-point participants it is told to.
class MediaModule : public RecordModule::Observer {
 public:
  // Logs the mode and the number of accounts: MixParameters gives mode 2 and one account, hence
  // "mix start 2 1" in the tests. The recorder is borrowed until OnMixRecordStop, which takes the
  // three sources off it again.
  void OnMixRecordStart(vv::MediaRecordInterface* recorder,
                        int32_t mode,
                        const std::vector<std::string>& accounts) override {
    log.push_back("mix start " + std::to_string(mode) + " " +
                  std::to_string(accounts.size()));
    mixer = recorder;
    mixer->AddVideoSource(&red);
    mixer->AddVideoSource(&blue);
    mixer->AddAudioSource(&tone);
  }
  void OnMixRecordStop() override {
    log.push_back("mix stop");
    mixer->RemoveVideoSource(&red);
    mixer->RemoveVideoSource(&blue);
    mixer->RemoveAudioSource(&tone);
    mixer = nullptr;
  }
  // The parameter hides the member of the same name, so this-> is needed to keep the context. Each
  // account takes a handle, and holds keeps those until the stop.
  void OnSinglePointRecordStart(
      SinglePointRecordContext* context,
      int32_t /*mode*/,
      const std::vector<std::string>& accounts) override {
    log.push_back("single start");
    this->context = context;
    for (const std::string& account : accounts)
      holds.push_back(context->AcquireUser(account));
  }
  void OnSinglePointRecordStop() override {
    // The count is read before the pointer and the handles are dropped, so it shows what the
    // context held up to the stop: 2 for ann and bob.
    log.push_back("single stop " + std::to_string(context->entry_count()));
    context = nullptr;
    holds.clear();
  }
  void OnConfRecordStop() override { log.push_back("conf stop"); }

  std::vector<std::string> log;
  vv::MediaRecordInterface* mixer = nullptr;
  SinglePointRecordContext* context = nullptr;
  std::vector<RecordUserHandle> holds;
  vv::TestVideoSource red, blue;
  vv::TestAudioSource tone{kVoiceTone, 44100, 1};
};

// Puts a ClientRecordModule on real recorders, with its sources and factories replaced by ones
// that count. A test starts outputs, pushes pictures and tones, and runs the loop until the counts
// or the log show what it waits for. Files are read back only after the stop and WaitForWriters.
class ClientRecordMediaTest : public testing::Test {
 protected:
  void SetUp() override {
    av_log_set_level(AV_LOG_ERROR);
    ASSERT_TRUE(vv::CreateThreadPools());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    module_ = std::make_unique<ClientRecordModule>(
        base::BindRepeating([]() { return rec::CreateConfRecorder(); }),
        Media());
    module_->AddRecordObserver(&outputs_);
    module_->AddObserver(&modules_);
  }
  // The order matters: resetting the module stops what still runs, the writers then finish on the
  // recorder pool, replies are run, and only then can the pools go.
  void TearDown() override {
    module_.reset();
    WaitForWriters();
    base::RunLoop().RunUntilIdle();
    vv::DestroyThreadPools();
  }
  // Starts from the program's own sources and replaces the five used here. The lambdas hold bare
  // pointers into the fixture, so a module must not outlive it. A second module built from another
  // call shares the same counters.
  RecordMediaSources Media() {
    RecordMediaSources media = RecordMediaSources::Program();
    media.desktop = base::BindRepeating(
        [](vv::TestCapture* capture) -> vv::DesktopCaptureInterface* {
          return capture;
        },
        &desktop_);
    media.local_voice = base::BindRepeating(
        [](ClientRecordMediaTest* test) -> vv::AudioSourceInterface* {
          // The asking is counted too: TheScreenRecordFollowsTheMicrophone needs to know that
          // switching off does not ask again.
          ++test->voice_asks_;
          return test->microphone_on_ ? &test->voice_ : nullptr;
        },
        this);
    media.system_sound = base::BindRepeating(
        [](ClientRecordMediaTest* test)
            -> std::shared_ptr<vv::AudioSourceInterface> {
          // Goes up for a hold given out and down in its deleter, so 0 means that the last copy of
          // each hold has been let go.
          ++test->system_holds_;
          // Not owned: the hold only counts its release.
          return std::shared_ptr<vv::AudioSourceInterface>(
              &test->system_,
              [test](vv::AudioSourceInterface*) { --test->system_holds_; });
        },
        this);
    media.screen_recorders = base::BindRepeating(
        [](ClientRecordMediaTest* test)
            -> std::unique_ptr<vv::ScreenRecordInterface> {
          // Counted before the refusal, so this is the number of times a recorder was asked for,
          // made or not.
          ++test->screen_recorders_made_;
          if (test->refuse_recorders_)
            return nullptr;
          std::unique_ptr<vv::ScreenRecordInterface> recorder =
              vv::CreateScreenRecorder();
          // Added before the module sees the recorder, so the count starts with the first picture
          // handed on.
          recorder->AddSink(&test->screen_counter_);
          return recorder;
        },
        this);
    media.mix_recorders = base::BindRepeating(
        [](ClientRecordMediaTest* test)
            -> std::unique_ptr<vv::MediaRecordInterface> {
          ++test->mix_recorders_made_;
          if (test->refuse_recorders_)
            return nullptr;
          std::unique_ptr<vv::MediaRecordInterface> recorder =
              vv::CreateMediaRecorder();
          recorder->AddSink(&test->mix_counter_);
          return recorder;
        },
        this);
    return media;
  }

  std::string PathOf(const std::string& name) const {
    return dir_.GetPath().Append(name).value();
  }

  template <typename Done>
  static void RunUntil(Done done) {
    // Runs what is posted here and yields to the recorder's threads between looks. There is no
    // time limit: a condition that does not come true keeps the test here.
    while (!done()) {
      base::RunLoop().RunUntilIdle();
      std::this_thread::yield();
    }
  }

  // The writers' closes run on the recorder pool after a stop.
  static void WaitForWriters() {
    // TearDown also runs after a failed SetUp, when there may be no pool to wait for.
    vv::ThreadPool* pool = vv::GetRecorderThreadPool();
    if (!pool)
      return;
    // The address of this local serves as the key, which DeRegisterModule is given again once the
    // wait is over.
    int module = 0;
    auto runner = pool->RegisterModule(&module);
    base::RunLoop closed;
    // An empty task queued behind the closes that are already waiting; its reply comes back to
    // this thread and ends the loop.
    runner->PostTaskAndReply(FROM_HERE, base::DoNothing(),
                             closed.QuitClosure());
    closed.Run();
    pool->DeRegisterModule(&module);
  }

  // Gives both tones `blocks` sound blocks of 10 ms and the desktop its
  // picture until the screen recorder has handed on `pictures` pictures
  // and, with `sound`, most of the blocks since the call.
  void FeedScreen(int pictures,
                  int blocks,
                  bool sound,
                  const uint8_t colour[3]) {
    // Taken before anything is pushed, so that earlier feeding does not count towards this wait.
    const int first_pictures = screen_counter_.pictures();
    const int first_blocks = screen_counter_.blocks();
    voice_.Push(blocks);
    system_.Push(blocks);
    // The sound wait asks for four fifths of the blocks, 120 of 150, as the last ones may still be
    // on their way. Pictures are sent over and over because the recorder hands them on at its own
    // rate.
    while (
        screen_counter_.pictures() < first_pictures + pictures ||
        (sound && screen_counter_.blocks() < first_blocks + blocks * 4 / 5)) {
      desktop_.DeliverColour(320, 240, colour);
      base::RunLoop().RunUntilIdle();
      std::this_thread::yield();
    }
  }

  // Whether one of the file's streams has `codec`. An FLV file names its
  // streams in the order their first packets came, which the sound wins
  // when it reaches the recorder before the first picture.
  static bool HasStream(const vv::ProbedMedia& media,
                        const std::string& codec) {
    return std::find(media.codecs.begin(), media.codecs.end(), codec) !=
           media.codecs.end();
  }

  // The tone's share of the sound, 0 without sound.
  static double Power(const vv::ProbedMedia& media, double frequency) {
    // Returning 0 lets a file without sound pass the checks for silence and fail those for a tone,
    // without TonePower seeing an empty track.
    if (media.sound.empty() || media.sample_rate <= 0)
      return 0;
    return vv::TonePower(media.sound, media.sample_rate, frequency);
  }

  // In flags, 1 records the voice and 2 the computer's sound; 3 is both and 0 a silent file. scale
  // is in percent: 50 turns the 320 by 240 desktop into 160 by 120.
  RecordParameters ScreenParameters(int32_t kind,
                                    int32_t scale,
                                    int32_t frame_rate,
                                    int32_t flags) {
    RecordParameters parameters;
    parameters.kind = kind;
    parameters.scale = scale;
    parameters.frame_rate = frame_rate;
    parameters.source_flags = flags;
    // A rate both containers' sound codecs take.
    parameters.sample_rate = 44100;
    parameters.channels = 1;
    return parameters;
  }

  RecordParameters MixParameters(int32_t kind) {
    RecordParameters parameters;
    parameters.kind = kind;
    parameters.frame_rate = 15;
    parameters.width = 320;
    parameters.height = 240;
    parameters.sample_rate = 44100;
    parameters.channels = 1;
    parameters.mode = 2;
    parameters.accounts = {"ann"};
    return parameters;
  }

  // Declared before the rest, so the loop is there while the other members are made and destroyed.
  base::MessageLoop loop_;
  jrtc::TestMediaLibrary library_;
  base::ScopedTempDir dir_;
  vv::TestCapture desktop_{{{320, 240, 15, 1}}};
  vv::TestAudioSource voice_{kVoiceTone, 44100, 1};
  vv::TestAudioSource system_{kSystemTone, 44100, 1};
  int system_holds_ = 0;
  // The voice module's microphone: its source exists while it is on.
  bool microphone_on_ = true;
  int voice_asks_ = 0;
  int screen_recorders_made_ = 0;
  int mix_recorders_made_ = 0;
  bool refuse_recorders_ = false;
  CountingSink screen_counter_;
  CountingSink mix_counter_;
  OutputLog outputs_;
  MediaModule modules_;
  // Declared last, so it would go before the sources, sinks and observers it points to, even
  // without the reset in TearDown.
  std::unique_ptr<ClientRecordModule> module_;
};

TEST_F(ClientRecordMediaTest, TheScreenRecordHoldsTheDesktopAndTheFlagsSounds) {
  // The rows also pin the limits on the rate: 60 is recorded at 30, and 0 at 1. Kind 0 gives an
  // MP4 file with H.264, kind 1 an FLV file with FLV1.
  struct Case {
    int32_t kind;
    int32_t scale;
    int32_t frame_rate;
    int32_t flags;
    const char* name;
    const char* video_codec;
    int width, height;
    int32_t recorded_rate;
  } kCases[] = {
      {0, 100, 15, 0, "s0.mp4", "h264", 320, 240, 15},
      {1, 50, 60, 1, "s1.flv", "flv1", 160, 120, 30},
      {0, 50, 0, 2, "s2.mp4", "h264", 160, 120, 1},
      {0, 100, 15, 3, "s3.mp4", "h264", 320, 240, 15},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    outputs_.lines.clear();
    const std::string path = PathOf(c.name);
    ASSERT_EQ(0, module_->StartScreenRecord(
                     base::FilePath(path),
                     ScreenParameters(c.kind, c.scale, c.frame_rate, c.flags)));
    EXPECT_EQ(ClientRecordModule::kScreenRecording, module_->GetRecordState());
    // The sources have to be attached by the start itself, before the first picture.
    EXPECT_EQ(voice_.HasSinks(), (c.flags & 1) != 0);
    EXPECT_EQ(system_holds_, (c.flags & 2) ? 1 : 0);
    EXPECT_EQ(system_.HasSinks(), (c.flags & 2) != 0);
    // One picture gets the recording going; the wait then shows that the file was opened without
    // error before more is fed.
    desktop_.DeliverColour(320, 240, kRed);
    RunUntil([&] { return outputs_.Has("OnScreenRecordOpened 1 0 " + path); });
    // A second at the slowest rate, and 1.5 s of sound.
    FeedScreen(c.recorded_rate == 1 ? 3 : 15, 150, c.flags != 0, kRed);
    EXPECT_EQ(c.recorded_rate, screen_counter_.format().frame_rate);
    module_->StopScreenRecord();
    EXPECT_EQ(0, module_->GetRecordState());
    EXPECT_FALSE(voice_.HasSinks());
    EXPECT_FALSE(system_.HasSinks());
    EXPECT_EQ(0, system_holds_) << "the computer's sound is let go";
    EXPECT_FALSE(desktop_.HasSinks());
    // Whole lists are compared, not single lines: this pins the order and that nothing else was
    // said. The loop has not run since the stop, so the stop must have told of the close by the
    // time it returns.
    EXPECT_EQ(outputs_.lines,
              (std::vector<std::string>{"OnScreenRecordOpened 1 0 " + path,
                                        "OnScreenRecordSaved 1 0 " + path,
                                        "OnScreenRecordClosed 1 0 " + path}));
    WaitForWriters();

    const vv::ProbedMedia media =
        vv::ProbeMediaFile(path, {{c.width / 2, c.height / 2}});
    ASSERT_TRUE(media.opened);
    EXPECT_TRUE(HasStream(media, c.video_codec)) << media.codecs.size();
    EXPECT_EQ(c.width, media.width);
    EXPECT_EQ(c.height, media.height);
    // A file of a few pictures has too short a span to tell its rate.
    if (c.recorded_rate > 1) {
      // 15 percent off is allowed: 12.75 to 17.25 for a rate of 15, and 25.5 to 34.5 for 30.
      EXPECT_NEAR(c.recorded_rate, media.frame_rate, c.recorded_rate * 0.15);
    }
    // One point asked for gives two entries; the asked points start at index 1.
    ASSERT_EQ(2u, media.points.size());
    EXPECT_NEAR(kRed[0], media.points[1][0], 20);
    EXPECT_NEAR(kRed[2], media.points[1][2], 20);
    const double voice = Power(media, kVoiceTone);
    const double system = Power(media, kSystemTone);
    if (c.flags & 1)
      EXPECT_GT(voice, 0.1);
    else
      EXPECT_LT(voice, 0.02);
    if (c.flags & 2)
      EXPECT_GT(system, 0.1);
    else
      EXPECT_LT(system, 0.02);
  }
  // One recorder for each of the four cases: a stopped one is not used again.
  EXPECT_EQ(4, screen_recorders_made_);
}

TEST_F(ClientRecordMediaTest, TheScreenRecordFollowsTheMicrophone) {
  // With the microphone off local_voice returns null, which must not keep the record from
  // starting.
  microphone_on_ = false;
  const std::string path = PathOf("microphone.mp4");
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(path),
                                          ScreenParameters(0, 100, 15, 1)));
  EXPECT_FALSE(voice_.HasSinks());
  desktop_.DeliverColour(320, 240, kRed);
  RunUntil([&] { return outputs_.Has("OnScreenRecordOpened 1 0 " + path); });
  // No sound is waited for, as no source is attached that could bring any.
  FeedScreen(5, 0, false, kRed);

  // The microphone comes on: its source joins the running recording.
  microphone_on_ = true;
  module_->OnLocalVoiceSourceChanged(true);
  EXPECT_TRUE(voice_.HasSinks());
  FeedScreen(15, 150, true, kRed);

  // It goes off: the source is let go without being asked for again (the
  // voice module tells with its lock held, before the source dies).
  const int asks = voice_asks_;
  // microphone_on_ is still true here, so a module that asked would be given the source; the
  // unchanged count shows that it did not ask.
  module_->OnLocalVoiceSourceChanged(false);
  EXPECT_EQ(asks, voice_asks_);
  EXPECT_FALSE(voice_.HasSinks());
  microphone_on_ = false;

  // Without a recording that records the voice a change is nothing.
  module_->StopScreenRecord();
  microphone_on_ = true;
  module_->OnLocalVoiceSourceChanged(true);
  EXPECT_FALSE(voice_.HasSinks());
  WaitForWriters();
  const vv::ProbedMedia media = vv::ProbeMediaFile(path, {{160, 120}});
  ASSERT_TRUE(media.opened);
  EXPECT_GT(Power(media, kVoiceTone), 0.1) << "the voice is in the file";

  // A recording of the computer's sound alone takes no microphone.
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(PathOf("system.mp4")),
                                          ScreenParameters(0, 100, 15, 2)));
  module_->OnLocalVoiceSourceChanged(true);
  EXPECT_FALSE(voice_.HasSinks());
  module_->StopScreenRecord();
}

TEST_F(ClientRecordMediaTest, ASplitFileIsSavedNotDoneAndTheLastOneDone) {
  const std::string path = PathOf("split.mp4");
  RecordParameters parameters = ScreenParameters(0, 100, 15, 3);
  // A small limit: each file is saved while the record goes on.
  parameters.split_limit = 2048;
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(path), parameters));
  // Before the stop, a closed line can come only from a split, so this is what the feeding waits
  // for.
  const auto split_seen = [&] {
    return std::any_of(outputs_.lines.begin(), outputs_.lines.end(),
                       [](const std::string& line) {
                         // rfind with position 0 can match at the start only, which makes it a
                         // prefix test.
                         return line.rfind("OnScreenRecordClosed ", 0) == 0;
                       });
  };
  RunUntil([&] {
    desktop_.DeliverColour(320, 240, kRed);
    voice_.Push(1);
    system_.Push(1);
    return split_seen();
  });
  module_->StopScreenRecord();
  // The least a split record says: opened, then saved and closed for the split file, then saved
  // and closed for the last one.
  ASSERT_GE(outputs_.lines.size(), 5u);
  // Each split file: saved and closed, not done; the last file, closed by
  // the stop, done.
  std::vector<std::string> calls;
  // Cuts at the second space: "OnScreenRecordSaved 0 0 " and a path become "OnScreenRecordSaved
  // 0", since error kinds and paths are not compared here.
  for (const std::string& line : outputs_.lines)
    calls.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
  const size_t n = calls.size();
  EXPECT_EQ("OnScreenRecordSaved 1", calls[n - 2]);
  EXPECT_EQ("OnScreenRecordClosed 1", calls[n - 1]);
  // Leaves out the last two calls, checked above. Written as i + 2 < n, the bound also works for a
  // short list, where n - 2 would wrap.
  for (size_t i = 0; i + 2 < n; ++i) {
    if (calls[i] == "OnScreenRecordSaved 0") {
      EXPECT_EQ("OnScreenRecordClosed 0", calls[i + 1]);
    }
    EXPECT_NE("OnScreenRecordSaved 1", calls[i]) << i;
    EXPECT_NE("OnScreenRecordClosed 1", calls[i]) << i;
  }
  EXPECT_NE(calls.end(),
            std::find(calls.begin(), calls.end(), "OnScreenRecordSaved 0"));
  WaitForWriters();
}

TEST_F(ClientRecordMediaTest, AScreenLiveJoinsTheRunningScreenRecorder) {
  const std::string path = PathOf("screen.mp4");
  const std::string live = PathOf("live.flv");
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(path),
                                          ScreenParameters(0, 100, 15, 3)));
  // The live output's own scale, rate and sources are not used.
  ASSERT_EQ(0, module_->StartScreenLive(live, ScreenParameters(0, 50, 5, 0)));
  // Still one: the live output was added to the recorder that the record had made.
  EXPECT_EQ(1, screen_recorders_made_);
  EXPECT_TRUE(module_->IsScreenLive());
  EXPECT_TRUE(module_->IsLive());
  EXPECT_FALSE(module_->IsMixLive());
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartScreenLive(live, ScreenParameters(0, 50, 5, 0)));
  desktop_.DeliverColour(320, 240, kBlue);
  RunUntil([&] { return outputs_.Has("OnScreenLiveOpened 1 0 " + live); });
  FeedScreen(5, 20, true, kBlue);

  // Stopping the record keeps the recorder, its sources and the live.
  module_->StopScreenRecord();
  EXPECT_EQ(0, module_->GetRecordState());
  EXPECT_TRUE(module_->IsScreenLive());
  EXPECT_TRUE(voice_.HasSinks());
  EXPECT_EQ(1, system_holds_);
  // Pictures and sound keep coming after the record has stopped, which shows that the shared
  // recorder lives until its last output is gone.
  FeedScreen(10, 50, true, kBlue);
  module_->StopScreenLive();
  EXPECT_FALSE(module_->IsLive());
  EXPECT_EQ(0, system_holds_);
  EXPECT_FALSE(voice_.HasSinks());
  EXPECT_FALSE(desktop_.HasSinks());
  EXPECT_TRUE(outputs_.Has("OnScreenRecordClosed 1 0 " + path));
  EXPECT_TRUE(outputs_.Has("OnScreenLiveSaved 1 0 " + live));
  EXPECT_TRUE(outputs_.Has("OnScreenLiveClosed 1 0 " + live));
  WaitForWriters();

  // Read now, because the live started further down writes to the same path.
  const vv::ProbedMedia media = vv::ProbeMediaFile(live, {{160, 120}});
  ASSERT_TRUE(media.opened);
  EXPECT_TRUE(HasStream(media, "flv1")) << media.codecs.size();
  // The live's own parameters would have given a picture 160 wide at 5 frames a second, and no
  // sound.
  EXPECT_EQ(320, media.width) << "the record's scale holds";
  EXPECT_NEAR(15, media.frame_rate, 2.5);
  ASSERT_EQ(2u, media.points.size());
  EXPECT_NEAR(kBlue[1], media.points[1][1], 20);
  EXPECT_GT(Power(media, kSystemTone), 0.1);

  // A live started alone takes its own parameters: no sound at all.
  ASSERT_EQ(0, module_->StartScreenLive(live, ScreenParameters(0, 50, 5, 0)));
  // Both outputs were stopped, so there is nothing to join and a second recorder is made.
  EXPECT_EQ(2, screen_recorders_made_);
  EXPECT_EQ(0, module_->GetRecordState());
  EXPECT_FALSE(voice_.HasSinks());
  EXPECT_EQ(0, system_holds_);
  module_->StopScreenLive();
}

TEST_F(ClientRecordMediaTest, ASilentLiveAddressTimesOutAndTheLiveRunsOn) {
  vv::SilentListener listener;
  ASSERT_TRUE(listener.Start());
  // Set before the start and raised again below, as the value belongs to the class and not to one
  // writer. 300 ms keeps the wait short.
  vv::FFMpegMediaFileWriter::SetLiveTimeoutForTesting(
      base::TimeDelta::FromMilliseconds(300));
  const std::string live = listener.address();
  ASSERT_EQ(0, module_->StartScreenLive(live, ScreenParameters(0, 50, 5, 0)));
  desktop_.DeliverColour(320, 240, kRed);
  // Not done, with error kind 2; KindTwoWritesNoFileAndSaysItCouldNotOpenOne gets kind 1 for its
  // failed opening.
  RunUntil([&] { return outputs_.Has("OnScreenLiveOpened 0 2 " + live); });
  vv::FFMpegMediaFileWriter::SetLiveTimeoutForTesting(
      base::TimeDelta::FromSeconds(10));
  EXPECT_EQ(1, listener.accepted());
  // The failure is only told: the live output runs on until it is stopped.
  EXPECT_TRUE(module_->IsScreenLive());
  EXPECT_TRUE(module_->IsLive());
  // Sound blocks are pushed here too, but with flags 0 nothing records them, so only pictures are
  // waited for.
  FeedScreen(3, 10, false, kRed);
  EXPECT_TRUE(desktop_.HasSinks());
  module_->StopScreenLive();
  EXPECT_FALSE(module_->IsLive());
  EXPECT_FALSE(desktop_.HasSinks());
  WaitForWriters();
  // Nothing was saved, so nothing is said to be.
  EXPECT_EQ(outputs_.lines,
            (std::vector<std::string>{"OnScreenLiveOpened 0 2 " + live}));
}

TEST_F(ClientRecordMediaTest, KindTwoWritesNoFileAndSaysItCouldNotOpenOne) {
  const std::string path = PathOf("screen.mkv");
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(path),
                                          ScreenParameters(2, 100, 15, 0)));
  desktop_.DeliverColour(320, 240, kRed);
  RunUntil([&] { return outputs_.Has("OnScreenRecordOpened 0 1 " + path); });
  // The failure is only told: the record runs on until it is stopped.
  EXPECT_EQ(ClientRecordModule::kScreenRecording, module_->GetRecordState());
  FeedScreen(3, 10, false, kRed);
  module_->StopScreenRecord();
  EXPECT_EQ(0, module_->GetRecordState());
  WaitForWriters();
  // One line in total, for the failed opening. The stop adds neither saved nor closed for an
  // output that had no file.
  EXPECT_EQ(1u, outputs_.lines.size());
  EXPECT_FALSE(base::PathExists(base::FilePath(path)));
}

TEST_F(ClientRecordMediaTest, TheMixedRecordingIsFedByTheModulesOnce) {
  const std::string path = PathOf("mix.mp4");
  const std::string live = PathOf("mixlive.flv");
  // A background that cannot be read leaves the cells on black.
  SetMixBackgroundImage(base::FilePath(PathOf("none.png")));
  // The live goes first this time and makes the mixer; the record then joins it, so the module is
  // told of one start.
  ASSERT_EQ(0, module_->StartMixLive(live, MixParameters(0)));
  EXPECT_TRUE(module_->IsMixLive());
  EXPECT_EQ(0, module_->GetRecordState());
  ASSERT_EQ(0, module_->StartMixRecord(base::FilePath(path), MixParameters(0)));
  EXPECT_EQ(ClientRecordModule::kMixRecording, module_->GetRecordState());
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartMixRecord(base::FilePath(path), MixParameters(0)));
  EXPECT_EQ(1, mix_recorders_made_);
  EXPECT_EQ(modules_.log, std::vector<std::string>{"mix start 2 1"});
  ASSERT_TRUE(modules_.mixer);

  modules_.red.Deliver(kRed);
  modules_.blue.Deliver(kBlue);
  modules_.tone.Push(1);
  RunUntil([&] { return outputs_.Has("OnMixRecordOpened 1 0 " + path); });
  const int seen = mix_counter_.pictures();
  modules_.tone.Push(150);
  // Unlike in FeedScreen, the blocks are counted from the recorder's start, 120 being four fifths
  // of the 150 just pushed.
  while (mix_counter_.pictures() < seen + 15 || mix_counter_.blocks() < 120) {
    modules_.red.Deliver(kRed);
    modules_.blue.Deliver(kBlue);
    base::RunLoop().RunUntilIdle();
    std::this_thread::yield();
  }
  // The layout goes to the running recorder: picture in picture puts the
  // first source over the whole picture in the later frames.
  module_->SetMixLayout(kPictureInPicture);
  module_->SetMixFillMode(0);
  // Counted from the change on, so that the file has later pictures in the new layout for the
  // probe to find.
  const int relaid = mix_counter_.pictures();
  while (mix_counter_.pictures() < relaid + 10) {
    modules_.red.Deliver(kRed);
    modules_.blue.Deliver(kBlue);
    base::RunLoop().RunUntilIdle();
    std::this_thread::yield();
  }
  module_->StopMixLive();
  EXPECT_EQ(modules_.log, std::vector<std::string>{"mix start 2 1"});
  EXPECT_TRUE(modules_.mixer) << "the record still runs";
  module_->StopMixRecord();
  EXPECT_EQ(modules_.log,
            (std::vector<std::string>{"mix start 2 1", "mix stop"}));
  // No mixer runs any more: the setters have to work without one.
  module_->SetMixLayout(1);
  module_->SetMixFillMode(1);
  EXPECT_TRUE(outputs_.Has("OnMixLiveClosed 1 0 " + live));
  EXPECT_TRUE(outputs_.Has("OnMixRecordSaved 1 0 " + path));
  WaitForWriters();

  // In a 320 by 240 picture the points lie in the top left, top right and bottom left quarters.
  // They come back as entries 1 to 3, so points[3] is the bottom left one.
  const vv::ProbedMedia media =
      vv::ProbeMediaFile(path, {{80, 60}, {240, 60}, {80, 180}});
  ASSERT_TRUE(media.opened);
  EXPECT_EQ(320, media.width);
  EXPECT_EQ(240, media.height);
  ASSERT_EQ(4u, media.points.size());
  EXPECT_NEAR(kRed[2], media.points[1][2], 20) << "red at the top left";
  EXPECT_NEAR(kRed[2], media.points[3][2], 20)
      << "red below it, where the grid had no cell";
  EXPECT_GT(Power(media, kVoiceTone), 0.1);
}

// Stops the screen record from inside the notice it waits for.
class StoppingObserver : public RecordObserver {
 public:
  // when names the event to act on, "opened" or "saved". The module is borrowed and has to outlive
  // the calls it makes here.
  StoppingObserver(ClientRecordModule* module, std::string when)
      : module_(module), when_(std::move(when)) {}
  void OnScreenRecordOpened(const RecordOutputResult&) override {
    Stop("opened");
  }
  void OnScreenRecordSaved(const RecordOutputResult&) override {
    Stop("saved");
  }
  int stops = 0;

 private:
  void Stop(const char* event) {
    if (when_ != event || stops)
      return;
    // Counted before the stop is called, because that stop closes a file and so can bring another
    // saved notice while this one is still being handled. The check on stops makes the second one
    // return.
    ++stops;
    module_->StopScreenRecord();
  }
  ClientRecordModule* const module_;
  const std::string when_;
};

TEST_F(ClientRecordMediaTest, AnObserverMayStopTheOutputFromItsNotice) {
  for (const char* when : {"opened", "saved"}) {
    SCOPED_TRACE(when);
    outputs_.lines.clear();
    StoppingObserver stopper(module_.get(), when);
    module_->AddRecordObserver(&stopper);
    const std::string path = PathOf(std::string(when) + ".mp4");
    RecordParameters parameters = ScreenParameters(0, 100, 15, 3);
    // A small limit: the first file is saved while the record goes on.
    parameters.split_limit = 2048;
    ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(path), parameters));
    // For "saved" the loop has to feed until the 2048 limit splits the file; for "opened" it ends
    // with the first notice.
    RunUntil([&] {
      desktop_.DeliverColour(320, 240, kRed);
      voice_.Push(1);
      return stopper.stops > 0;
    });
    // The stop came from inside a notice, so what it left to be done later is run before the state
    // is checked.
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(0, module_->GetRecordState());
    EXPECT_FALSE(desktop_.HasSinks()) << "the recorder went with its file";
    EXPECT_EQ(0, system_holds_);
    EXPECT_TRUE(outputs_.Has("OnScreenRecordOpened 1 0 " + path));
    // The observer lives on this round's stack, so the module has to forget it before the round
    // ends.
    module_->RemoveRecordObserver(&stopper);
    WaitForWriters();
  }
}

TEST_F(ClientRecordMediaTest, StartsThatCannotRecordHoldNothing) {
  struct Case {
    const char* what;
    RecordParameters screen;
    RecordParameters mix;
    bool refuse_recorders;
  };
  // Each of these spoils one value with 0 or less, and a row pairs one for the screen with one for
  // the mix. The first row has good values and is refused its recorder instead.
  RecordParameters no_scale = ScreenParameters(0, 0, 15, 0);
  RecordParameters no_sound = ScreenParameters(0, 100, 15, 0);
  no_sound.sample_rate = 0;
  RecordParameters no_channels = ScreenParameters(0, 100, 15, 0);
  no_channels.channels = -1;
  RecordParameters no_width = MixParameters(0);
  no_width.width = 0;
  RecordParameters no_height = MixParameters(0);
  no_height.height = -4;
  RecordParameters mix_no_sound = MixParameters(0);
  mix_no_sound.sample_rate = 0;
  const Case kCases[] = {
      {"no recorder", ScreenParameters(0, 100, 15, 3), MixParameters(0), true},
      {"scale 0 and width 0", no_scale, no_width, false},
      {"no rate and height below 0", no_sound, no_height, false},
      {"no channels and no mix rate", no_channels, mix_no_sound, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    refuse_recorders_ = c.refuse_recorders;
    EXPECT_EQ(
        ClientRecordModule::kMediaFailed,
        module_->StartScreenRecord(base::FilePath(PathOf("s.mp4")), c.screen));
    EXPECT_EQ(ClientRecordModule::kMediaFailed,
              module_->StartScreenLive(PathOf("l.flv"), c.screen));
    EXPECT_EQ(ClientRecordModule::kMediaFailed,
              module_->StartMixRecord(base::FilePath(PathOf("m.mp4")), c.mix));
    EXPECT_EQ(ClientRecordModule::kMediaFailed,
              module_->StartMixLive(PathOf("ml.flv"), c.mix));
    EXPECT_EQ(0, module_->GetRecordState());
    EXPECT_FALSE(module_->IsLive());
    EXPECT_EQ(0, system_holds_);
    EXPECT_FALSE(voice_.HasSinks());
    EXPECT_TRUE(modules_.log.empty()) << "no module was told";
    // Nothing opens later either.
    desktop_.DeliverColour(320, 240, kRed);
    // A start that had left something attached would now open its file and log a line.
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(outputs_.lines.empty());
  }
  // A desktop that advertises no picture cannot be recorded.
  refuse_recorders_ = false;
  vv::TestCapture blank({});
  RecordMediaSources media = Media();
  media.desktop = base::BindRepeating(
      [](vv::TestCapture* capture) -> vv::DesktopCaptureInterface* {
        return capture;
      },
      &blank);
  // An empty recorder factory will do, as this module only starts a screen record. It shares the
  // fixture's counters through Media(), so system_holds_ speaks for it too.
  ClientRecordModule blank_module(ConfRecorderFactory(), media);
  EXPECT_EQ(ClientRecordModule::kMediaFailed,
            blank_module.StartScreenRecord(base::FilePath(PathOf("b.mp4")),
                                           ScreenParameters(0, 100, 15, 3)));
  EXPECT_EQ(0, system_holds_);
  // A failed start must leave no observer on the capture, which outlives the module's use of it.
  EXPECT_TRUE(blank.observers.empty());
  WaitForWriters();
  for (const char* name : {"s.mp4", "m.mp4", "b.mp4"})
    EXPECT_FALSE(base::PathExists(base::FilePath(PathOf(name)))) << name;
}

TEST_F(ClientRecordMediaTest, StateBitsSecondStartsAndStrayNotices) {
  // Only a screen live: no state bit, but the live queries.
  ASSERT_EQ(0, module_->StartScreenLive(PathOf("l.flv"),
                                        ScreenParameters(0, 100, 15, 0)));
  EXPECT_EQ(0, module_->GetRecordState());
  EXPECT_TRUE(module_->IsScreenLive());
  EXPECT_TRUE(module_->IsLive());
  ASSERT_EQ(0, module_->StartScreenRecord(base::FilePath(PathOf("s.mp4")),
                                          ScreenParameters(0, 100, 15, 0)));
  ASSERT_EQ(0, module_->StartMixRecord(base::FilePath(PathOf("m.mp4")),
                                       MixParameters(0)));
  ASSERT_EQ(0, module_->StartMixLive(PathOf("ml.flv"), MixParameters(0)));
  ASSERT_EQ(
      0, module_->StartConfRecord(base::FilePath(PathOf("c.emvx")), 0, {}, 0));
  // Two accounts, for two entries in the context and two paths.
  RecordParameters single = MixParameters(0);
  single.accounts = {"ann", "bob"};
  ASSERT_EQ(0, module_->StartSinglePointRecord(
                   base::FilePath(PathOf("meeting.mp4")), single));
  // Four bits for the four recordings; the two live outputs add none.
  EXPECT_EQ(ClientRecordModule::kConfRecording |
                ClientRecordModule::kScreenRecording |
                ClientRecordModule::kMixRecording |
                ClientRecordModule::kSinglePointRecording,
            module_->GetRecordState());
  // Every kind started twice.
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartScreenRecord(base::FilePath(PathOf("s2.mp4")),
                                       ScreenParameters(0, 100, 15, 0)));
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartScreenLive(PathOf("l2.flv"),
                                     ScreenParameters(0, 100, 15, 0)));
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartMixRecord(base::FilePath(PathOf("m2.mp4")),
                                    MixParameters(0)));
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartMixLive(PathOf("ml2.flv"), MixParameters(0)));
  EXPECT_EQ(ClientRecordModule::kAlreadyRecording,
            module_->StartSinglePointRecord(base::FilePath(PathOf("other.mp4")),
                                            single));
  ASSERT_TRUE(modules_.context);
  EXPECT_EQ(2u, modules_.context->entry_count());
  // The account goes between the file's stem and its extension: meeting.mp4 and ann give
  // meetingann.mp4.
  EXPECT_EQ(PathOf("meetingann.mp4"), modules_.context->PathFor("ann"));
  EXPECT_EQ(PathOf("meetingbob.mp4"), modules_.context->PathFor("bob"));

  // A file the module does not hold reaches no record observer.
  vv::MediaRecordFileParams params;
  params.path = PathOf("stray.mp4");
  std::unique_ptr<vv::MediaRecordFileInterface> stray =
      vv::CreateMediaRecordFile(params);
  vv::MediaRecordFileInfo info;
  info.result = 0;
  info.path = params.path;
  // The notices are made by hand, through the observer interface that the module implements.
  vv::MediaRecordFileInterface::Observer* as_observer = module_.get();
  as_observer->OnRecordFileOpened(stray.get(), &info);
  as_observer->OnRecordFileClosed(stray.get(), &info);
  as_observer->OnRecordFileError(stray.get(), &info);
  // No picture or tone is fed in this test, so the log holds nothing from the running outputs
  // either.
  EXPECT_TRUE(outputs_.lines.empty());

  // Destroying the module stops everything, telling each module once.
  module_.reset();
  // The order is part of the check: conference, single point, then mix, with one mix stop for the
  // record and the live together.
  EXPECT_EQ(modules_.log, (std::vector<std::string>{
                              "mix start 2 1", "single start", "conf stop",
                              "single stop 2", "mix stop"}));
  EXPECT_FALSE(desktop_.HasSinks());
  EXPECT_FALSE(modules_.red.HasSinks());
}

}  // namespace
}  // namespace conf
