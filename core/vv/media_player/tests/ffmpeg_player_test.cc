/*
 * Drives FFMpegPlayer from open to close with small media files made on the spot, read from disk
 * or served over loopback. Events are queued to the loop of the test's thread and arrive while
 * RunUntil runs it, so the observer needs no lock; pictures and sound arrive on the player's
 * threads, so the sinks lock. An open is judged by its "opened" event, not by the return value,
 * which tells just whether the open was started. Sinks are locals made after the player, so a test
 * takes them off before they go out of scope.
 */
#include "core/vv/media_player/ffmpeg_player.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/tests/support/fifo_guard.h"
#include "base/thread_task_runner_handle.h"
#include "core/jrtc/api/lent_i420_buffer.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/core_event_rewriter.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vv {
namespace {

using test::LoginHttpServer;
using test::MediaSpec;

// One observer call flattened to a name and a number; calls that carry no number store 0.
struct Event {
  std::string name;
  int64_t value;
};

// Turns the observer's calls into one ordered list, so that a test can check order, counts and
// values after the fact.
class RecordingObserver : public MediaPlayInterface::Observer {
 public:
  void OnOpened(uint16_t, int32_t result) override { Add("opened", result); }
  void OnError(uint16_t, int32_t error) override { Add("error", error); }
  void OnVideoAvailable(uint16_t) override { Add("video", 0); }
  void OnAudioAvailable(uint16_t) override { Add("audio", 0); }
  void OnDurationChanged(uint16_t, int64_t d) override { Add("duration", d); }
  void OnPositionChanged(uint16_t, int64_t p) override { Add("position", p); }
  void OnEnded(uint16_t) override { Add("ended", 0); }

  int Count(const std::string& name) const {
    int n = 0;
    for (const Event& e : events)
      n += e.name == name;
    return n;
  }
  // Null when there is no such event, so callers wait for it first. The pointer goes into `events`
  // and may dangle once another event is added.
  const Event* First(const std::string& name) const {
    for (const Event& e : events)
      if (e.name == name)
        return &e;
    return nullptr;
  }
  // Positions are left out because their number depends on timing; what remains can be compared
  // with an exact list.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events)
      if (e.name != "position")
        names.push_back(e.name);
    return names;
  }

  std::vector<Event> events;
  // Runs inside the player's own call to the observer, which lets a test destroy the player from
  // there.
  std::function<void(const Event&)> on_event;

 private:
  void Add(const char* name, int64_t value) {
    // Recorded before the hook runs, so the event is in the list even if the hook destroys the
    // player.
    events.push_back({name, value});
    if (on_event)
      on_event(events.back());
  }
};

// Keeps a count and, of the latest picture, the size and the centre pixel; no buffer is held after
// the call.
class FrameSink : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    scoped_refptr<I420Buffer> i420 = frame.Buffer()->ToI420();
    std::lock_guard<std::mutex> hold(lock_);
    // Counted before the null check: a picture that cannot be converted still counts but leaves
    // the former size and colour standing.
    frames_++;
    if (!i420)
      return;
    width_ = i420->Width();
    height_ = i420->Height();
    // At 320 x 240 this is row 120, column 160. The colour planes have half the sides, so U and V
    // are read at row 60, column 80, each plane with its own stride.
    int row = height_ / 2, col = width_ / 2;
    y_ = i420->DataY()[row * i420->StrideY() + col];
    u_ = i420->DataU()[(row / 2) * i420->StrideU() + col / 2];
    v_ = i420->DataV()[(row / 2) * i420->StrideV() + col / 2];
  }
  void OnDiscardedFrame() override {}
  int frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return frames_;
  }
  // Turns the centre pixel from limited range YUV to RGB. White, Y 235 with U and V 128, gives c =
  // 219 and 1.164 * 219 = 254.9, which rounds to 255 in each colour.
  test::Rgb Centre() {
    std::lock_guard<std::mutex> hold(lock_);
    double c = y_ - 16, d = u_ - 128, e = v_ - 128;
    // Adding 0.5 before the cast rounds to the nearest; the bounds catch sums that rounding or
    // lossy coding pushes outside 0 to 255.
    auto clamp = [](double x) {
      return std::max(0, std::min(255, static_cast<int>(x + 0.5)));
    };
    return {clamp(1.164 * c + 1.596 * e),
            clamp(1.164 * c - 0.392 * d - 0.813 * e),
            clamp(1.164 * c + 2.017 * d)};
  }
  int width() {
    std::lock_guard<std::mutex> hold(lock_);
    return width_;
  }

 private:
  // Held for each access to the fields below, which the player's threads write while the test's
  // thread reads.
  std::mutex lock_;
  int frames_ = 0, width_ = 0, height_ = 0, y_ = 0, u_ = 0, v_ = 0;
};

// Keeps the format of the latest block and the first channel of every block, joined into one run
// of samples.
class SoundSink : public AudioSinkInterface {
 public:
  void OnData(const int16_t* samples,
              int frames,
              int rate,
              int channels,
              int) override {
    std::lock_guard<std::mutex> hold(lock_);
    blocks_++;
    block_frames_ = frames;
    rate_ = rate;
    channels_ = channels;
    // Samples are interleaved: with two channels, frame 3 of the first channel is samples[6].
    for (int i = 0; i < frames; i++)
      first_channel_.push_back(samples[i * channels]);
  }
  int blocks() {
    std::lock_guard<std::mutex> hold(lock_);
    return blocks_;
  }
  // The first channel from the first loud sample on.
  std::vector<int16_t> Tone() {
    // Leading silence varies, so measurements start at the first sample of at least 1000 either
    // way. The result is empty if nothing is that loud; callers check the size before they index
    // into it.
    std::lock_guard<std::mutex> hold(lock_);
    size_t i = 0;
    while (i < first_channel_.size() && std::abs(first_channel_[i]) < 1000)
      i++;
    return std::vector<int16_t>(first_channel_.begin() + static_cast<long>(i),
                                first_channel_.end());
  }
  int block_frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return block_frames_;
  }
  int rate() {
    std::lock_guard<std::mutex> hold(lock_);
    return rate_;
  }

 private:
  std::mutex lock_;
  int blocks_ = 0, block_frames_ = 0, rate_ = 0, channels_ = 0;
  std::vector<int16_t> first_channel_;
};

// A loopback HTTP server of one file that asks for one Basic login.
std::vector<std::string>* g_log_lines = nullptr;
// Guards both the pointer and the vector behind it, as lines may be logged while a test sets or
// clears the pointer.
std::mutex g_log_lock;

// Drops the line when no test is collecting, so a line that comes late does not land in a vector
// that is gone.
void CaptureLog(int, const char* line) {
  std::lock_guard<std::mutex> hold(g_log_lock);
  if (g_log_lines)
    g_log_lines->push_back(line);
}

// Gives each test a message loop, the test media library and a directory of its own that is
// removed afterwards.
class FFMpegPlayerTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite makes a player.
  static void SetUpTestSuite() {
    InitFFmpegPlayer();
    // Keeps FFmpeg quiet by default; a test that raises the level puts this one back.
    av_log_set_level(AV_LOG_ERROR);
  }
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // literal.
    char pattern[] = "/tmp/ffmpeg_player_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // MakeMediaFile answers with an error text, empty on success. A failure is reported here but the
  // path is still returned, so the open that follows may fail as well.
  std::string Make(const std::string& name, const MediaSpec& spec) {
    std::string path = dir_ + "/" + name;
    EXPECT_EQ(test::MakeMediaFile(path, spec), "") << name;
    return path;
  }

  // Runs the owner loop until `done` holds or `timeout` passes.
  bool RunUntil(const std::function<bool()>& done,
                base::TimeDelta timeout = base::TimeDelta::FromSeconds(10)) {
    // The condition is looked at before the deadline, so one that already holds returns true
    // without running the loop. With a condition that is never true this is a plain wait that
    // keeps delivering events.
    const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
    while (!done()) {
      if (base::TimeTicks::Now() >= deadline)
        return false;
      // A RunLoop can be run once, so each round makes a new one.
      base::RunLoop loop;
      // Sinks are called on the player's threads; the loop looks again soon.
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::TimeDelta::FromMilliseconds(5));
      loop.Run();
    }
    return true;
  }

  // Comes first so that it is built before the other members and destroyed after them; RunUntil
  // posts its wake-ups to this thread's task runner.
  base::MessageLoop loop_;
  jrtc::TestMediaLibrary library_;
  std::string dir_;
  // The usual input: H.264 pictures of 320 x 240 with AAC sound.
  const MediaSpec mp4_{"mp4", "libx264", -1, 320, 240, "aac"};
};

// Walks one file through its whole life: open, play, pause, resume, seek and end.
TEST_F(FFMpegPlayerTest, PlaysAFileToSinksWithEventsInOrder) {
  std::string path = Make("a.mp4", mp4_);
  auto player = std::make_unique<FFMpegPlayer>(false);
  FrameSink frames;
  SoundSink sound;
  player->AddOrUpdateVideoSink(&frames, VideoSinkWants());
  player->AddAudioSink(&sound);
  RecordingObserver observer;
  // With nothing open the position is -1, which sets it apart from 0, the start of a file.
  EXPECT_EQ(player->GetState(), kMediaPlayClosed);
  EXPECT_EQ(player->GetPosition(), -1);
  EXPECT_EQ(player->GetDuration(), 0);
  // 0 means that the open has started; how it went comes later as the "opened" event.
  ASSERT_EQ(
      player->OpenFile(path, &observer, base::TimeDelta::FromMilliseconds(500)),
      0);
  EXPECT_EQ(player->GetState(), kMediaPlayOpening);
  // A second open is refused while the first is under way, and the first goes on undisturbed.
  EXPECT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), -1);

  ASSERT_TRUE(RunUntil([&] { return observer.Count("video") > 0; }));
  EXPECT_EQ(player->GetState(), kMediaPlayPlaying);
  // The exact order matters: the answer to the open comes first, then the length, then sound
  // before pictures.
  std::vector<std::string> want = {"opened", "duration", "audio", "video"};
  EXPECT_EQ(observer.Names(), want);
  EXPECT_EQ(observer.First("opened")->value, 0);
  // In milliseconds, for a file of two seconds.
  EXPECT_NEAR(static_cast<double>(observer.First("duration")->value), 2000, 40);
  EXPECT_EQ(player->GetFormats()[0].width, 320);
  EXPECT_EQ(player->GetFormat().sample_rate, 48000);

  // Over 30 blocks of 480 samples at 48000 a second are more than 300 ms of sound.
  ASSERT_TRUE(
      RunUntil([&] { return frames.frames() > 3 && sound.blocks() > 30; }));
  EXPECT_EQ(frames.width(), 320);
  test::Rgb centre = frames.Centre();
  // The colour has been through a lossy encoder and a rounded conversion, hence a margin of 20.
  EXPECT_NEAR(centre.r, mp4_.colour.r, 20);
  EXPECT_NEAR(centre.g, mp4_.colour.g, 20);
  EXPECT_NEAR(centre.b, mp4_.colour.b, 20);
  EXPECT_EQ(sound.block_frames(), 480);
  EXPECT_EQ(sound.rate(), 48000);

  // Pause holds the pictures and the sound; resume goes on.
  ASSERT_EQ(player->Pause(true), 0);
  // Pausing twice is an error and not a no-op; the same goes for resuming twice below.
  EXPECT_EQ(player->Pause(true), -1);
  EXPECT_EQ(player->GetState(), kMediaPlayPaused);
  // Gives whatever was on its way at the pause 100 ms to arrive before the counts are taken.
  // RunUntil is expected to time out here.
  ASSERT_TRUE(RunUntil([] { return false; },
                       base::TimeDelta::FromMilliseconds(100)) == false);
  int frames_paused = frames.frames(), blocks_paused = sound.blocks();
  int64_t position = player->GetPosition();
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(300));
  // One more is allowed, for a picture or block that was just being handed over when the counts
  // were read.
  EXPECT_LE(frames.frames(), frames_paused + 1);
  EXPECT_LE(sound.blocks(), blocks_paused + 1);
  EXPECT_EQ(player->GetPosition(), position);
  ASSERT_EQ(player->Pause(false), 0);
  EXPECT_EQ(player->Pause(false), -1);
  // In milliseconds: half way into the file.
  EXPECT_EQ(player->Seek(1000), 0);
  ASSERT_TRUE(RunUntil([&] { return observer.Count("ended") > 0; }));
  // Reaching the end does not close the player, whereas an error does.
  EXPECT_EQ(player->GetState(), kMediaPlayPlaying);
  EXPECT_GE(observer.Count("position"), 1);
  std::vector<int16_t> tone = sound.Tone();
  // The measurement below reads samples 1024 to 3071, so the size must be known first.
  ASSERT_GE(tone.size(), 4096u);
  // 2048 samples at 48000 a second tell frequencies apart by about 23.4 Hz, which the margin of 24
  // just covers. Starting 1024 samples in passes over the onset of the tone.
  EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048, 48000), 440,
              24);
  EXPECT_EQ(observer.Count("opened"), 1);
  EXPECT_EQ(observer.Count("error"), 0);
  // The sinks are destroyed before the player at the end of the scope, so they must come off first
  // or its threads could still call them.
  player->RemoveVideoSink(&frames);
  player->RemoveAudioSink(&sound);
}

// The sinks get the decoder's pictures
// themselves, not copies: the frames they keep read the lent pixels, which
// hold the picture after the player is gone and go back to the decoder when
// the last frame goes.
// The core's open event as anything it could tell: a sound format beyond
// the bounds plays without sound, a rotation that is no quarter turn and
// sides beyond the picture bound are not taken, and the file still plays at
// its size.
TEST_F(FFMpegPlayerTest, OpenValuesBeyondTheBoundsAreNotTaken) {
  const std::string path = Make("a.mp4", mp4_);
  // Each row is what the core is made to tell; `sound` says whether the audio is expected to be
  // taken. At 50 samples a second a block of 10 ms would hold half a sample, so that row has no
  // usable block.
  struct Case {
    const char* name;
    int channels, sample_rate, width, height, rotation;
    bool sound;
  } cases[] = {
      {"as told", 2, 48000, 320, 240, 0, true},
      {"a huge sample rate", 2, 2147483647, 320, 240, 0, false},
      {"a huge channel count", 2147483647, 48000, 320, 240, 0, false},
      {"no channels", 0, 48000, 320, 240, 0, false},
      {"too few samples for a block", 2, 50, 320, 240, 0, false},
      {"an eighth turn", 2, 48000, 320, 240, 45, true},
      {"a turn backwards", 2, 48000, 320, 240, -90, true},
      {"negative sides", 2, 48000, -320, -240, 0, true},
      {"sides beyond the bound", 2, 48000, 1 << 30, 1 << 30, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CoreScript script;
    script.rewrite_open = true;
    // The result is 0 in each row: the open itself succeeds, and just the told values differ from
    // the file.
    script.open = {0, 1,       c.channels, c.sample_rate,
                   1, c.width, c.height,   c.rotation};
    // Made before the player and destroyed after it, so that the rewriting covers the player's
    // whole life.
    test::CoreEventRewriter rewriter(script);
    auto player = std::make_unique<FFMpegPlayer>(false);
    FrameSink frames;
    SoundSink sound;
    player->AddOrUpdateVideoSink(&frames, VideoSinkWants());
    player->AddAudioSink(&sound);
    RecordingObserver observer;
    ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
    ASSERT_TRUE(RunUntil(
        [&] { return observer.Count("video") > 0 && frames.frames() > 2; }));
    EXPECT_EQ(observer.First("opened")->value, 0);
    // A refused sound format shows in two ways: no audio event, and a sample rate of 0 in the
    // format.
    EXPECT_EQ(observer.Count("audio"), c.sound ? 1 : 0);
    EXPECT_EQ(player->GetFormat().sample_rate, c.sound ? c.sample_rate : 0);
    const VideoFormat format = player->GetFormats()[0];
    // The rows with a width of 320 tell the true sides; -320 and 1 << 30 are not taken and leave 0
    // x 0.
    const bool sides = c.width == 320;
    EXPECT_EQ(format.width, sides ? 320 : 0);
    EXPECT_EQ(format.height, sides ? 240 : 0);
    // Holds in each row, because this width is read from the picture that arrived and not from the
    // open event.
    EXPECT_EQ(frames.width(), 320);
    player->RemoveVideoSink(&frames);
    player->RemoveAudioSink(&sound);
    // Ends the player while the observer, which was made after it, still exists.
    player.reset();
  }
}

// Once an open has failed, nothing the core still tells of it reaches the
// observer.
TEST_F(FFMpegPlayerTest, NothingIsToldOfAFailedOpenAfterIt) {
  const std::string path = Make("a.mp4", mp4_);
  test::CoreScript script;
  script.rewrite_open = true;
  // A failed open, followed at once by events that would mean something had the open succeeded.
  script.open.result = -5;
  script.after_open = {{test::CoreEvent::kPosition, 500},
                       {test::CoreEvent::kError, -7},
                       {test::CoreEvent::kEnded},
                       {test::CoreEvent::kOpenedAgain}};
  test::CoreEventRewriter rewriter(script);
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
  ASSERT_TRUE(RunUntil([&] { return observer.Count("opened") > 0; }));
  // The core told everything at once: it is all queued behind the open.
  base::RunLoop().RunUntilIdle();
  // Exactly one event: the position would be hidden by Names(), but the error, the end and the
  // second open would show here.
  const std::vector<std::string> want = {"opened"};
  EXPECT_EQ(observer.Names(), want);
  EXPECT_EQ(observer.First("opened")->value, -5);
  EXPECT_EQ(player->GetState(), kMediaPlayClosed);
}

TEST_F(FFMpegPlayerTest, FramesLendTheDecodersPictures) {
  std::string path = Make("a.mp4", mp4_);
  // Holds on to the first three frames, and through them to their buffers, beyond the life of the
  // player.
  class KeepingSink : public VideoSinkInterface {
   public:
    void OnFrame(const VideoFrame& frame) override {
      std::lock_guard<std::mutex> hold(lock);
      if (kept.size() < 3)
        kept.push_back(frame);
    }
    void OnDiscardedFrame() override {}
    size_t count() {
      std::lock_guard<std::mutex> hold(lock);
      return kept.size();
    }
    std::mutex lock;
    std::vector<VideoFrame> kept;
  } sink;
  {
    // The inner scope ends the player while `sink` still holds its frames, which is the case under
    // test.
    FFMpegPlayer player(false);
    player.AddOrUpdateVideoSink(&sink, VideoSinkWants());
    RecordingObserver observer;
    ASSERT_EQ(player.OpenFile(path, &observer, base::TimeDelta()), 0);
    ASSERT_TRUE(RunUntil([&] { return sink.count() == 3; }));
    player.RemoveVideoSink(&sink);
  }
  // Read without the lock: the sink is off the player and the player is gone, so nothing adds
  // frames any more.
  for (const VideoFrame& frame : sink.kept) {
    // The cast gives null for a buffer of another type, which is how a copied picture would show.
    const auto* lent = dynamic_cast<const jrtc::LentI420Buffer*>(
        frame.Buffer()->GetNativeBuffer());
    ASSERT_TRUE(lent) << "a copy, not the decoder's picture";
    EXPECT_TRUE(lent->reads_lent_pixels());
    // Used as a plain pixel reader here, called directly with the kept frame.
    FrameSink reader;
    reader.OnFrame(frame);
    const test::Rgb centre = reader.Centre();
    EXPECT_NEAR(centre.r, mp4_.colour.r, 20);
    EXPECT_NEAR(centre.g, mp4_.colour.g, 20);
    EXPECT_NEAR(centre.b, mp4_.colour.b, 20);
  }
  // Drops these references with no player left, so giving the pixels back must not depend on one.
  sink.kept.clear();
}

// Half the amplitude is 20 * log10(0.5) = -6.02 dB, so the two levels must differ by about that
// much.
TEST_F(FFMpegPlayerTest, HalfVolumeLowersTheLevelBySixDecibels) {
  // Sound alone: no video codec and sides of 0.
  std::string path = Make("tone.mp4", {"mp4", nullptr, -1, 0, 0, "aac"});
  double levels[2];
  int i = 0;
  for (double volume : {1.0, 0.5}) {
    auto player = std::make_unique<FFMpegPlayer>(false);
    SoundSink sound;
    player->AddAudioSink(&sound);
    // Set before the open, so the whole run plays at this volume.
    player->SetVolume(volume);
    RecordingObserver observer;
    ASSERT_EQ(
        player->OpenFile(path, &observer, base::TimeDelta::FromSeconds(1)), 0);
    ASSERT_TRUE(RunUntil([&] { return observer.Count("ended") > 0; }));
    std::vector<int16_t> tone = sound.Tone();
    ASSERT_GE(tone.size(), 8192u);
    // Reads samples 2048 to 6143 after the onset, inside the 8192 checked above, so both runs are
    // measured over much the same part of the tone.
    levels[i++] = test::LevelDb(tone.data() + 2048, 4096);
    player->RemoveAudioSink(&sound);
  }
  EXPECT_NEAR(levels[0] - levels[1], 6.02, 1.0);
}

TEST_F(FFMpegPlayerTest, FailedOpensAndTimeOuts) {
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  // A missing file still starts an open; the failure is told through the event.
  ASSERT_EQ(
      player->OpenFile(dir_ + "/missing.mp4", &observer, base::TimeDelta()), 0);
  ASSERT_TRUE(RunUntil([&] { return observer.Count("opened") > 0; }));
  EXPECT_LT(observer.First("opened")->value, 0);
  EXPECT_EQ(player->GetState(), kMediaPlayClosed);

  // An address that never answers: the open times out, once.
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // The port stays 0, so bind picks a free one and getsockname tells which. After the close nobody
  // sends to it, and UDP has no connection whose refusal would end the wait early.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  close(fd);
  // An observer of its own, so that the event of the first open is not counted here.
  RecordingObserver silent;
  const base::TimeTicks start = base::TimeTicks::Now();
  ASSERT_EQ(player->OpenUri("udp://127.0.0.1:" + std::to_string(port), "", "",
                            &silent, base::TimeDelta::FromMilliseconds(300),
                            base::TimeDelta::FromSeconds(1),
                            base::TimeDelta::FromMilliseconds(300)),
            0);
  ASSERT_TRUE(RunUntil([&] { return silent.Count("opened") > 0; }));
  // Rules out an open that failed at once for another reason instead of waiting out its time.
  EXPECT_GE(base::TimeTicks::Now() - start,
            base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(silent.First("opened")->value, -1);
  EXPECT_EQ(player->GetState(), kMediaPlayClosed);
  // Goes on listening for 200 ms, in which a second answer to the same open would show.
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(silent.events.size(), 1u);
}

// FFmpeg takes "concat:" at the start of an address for a protocol. The file really has that name,
// so it plays only if the player treats the name as a path.
TEST_F(FFMpegPlayerTest, FileNamesAreNeverAddresses) {
  std::string path = Make("concat:x", mp4_);
  // Lets the bare name be opened. With the directory in front it would start with a slash and no
  // longer look like an address.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  FrameSink frames;
  player->AddOrUpdateVideoSink(&frames, VideoSinkWants());
  ASSERT_EQ(
      player->OpenFile("concat:x", &observer, base::TimeDelta::FromSeconds(1)),
      0);
  ASSERT_TRUE(RunUntil([&] { return frames.frames() > 0; }));
  EXPECT_EQ(observer.First("opened")->value, 0);
  player->RemoveVideoSink(&frames);
  // Leaves the directory before TearDown removes it.
  ASSERT_EQ(chdir("/"), 0);
}

// A FIFO, given as the media file or named by a playlist inside one, is
// never opened for reading: nothing waits for a writer, neither the caller
// nor the read thread that closing the player joins.
TEST_F(FFMpegPlayerTest, AFifoIsNeverWaitedOn) {
  const std::string fifo = dir_ + "/pipe.mp4";
  // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_ + "/folder.mp4";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  // Neither a FIFO nor a directory is a regular file, and both are refused by OpenFile itself with
  // -1, not by an event.
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    int32_t result = 0;
    EXPECT_TRUE(base::test::ReturnsWithoutWaitingOn(base::FilePath(fifo), [&] {
      // A message loop belongs to the thread that makes it, so the lambda brings its own for the
      // player to post to.
      base::MessageLoop loop;
      FFMpegPlayer player(false);
      RecordingObserver observer;
      result = player.OpenFile(path, &observer, base::TimeDelta());
    }));
    EXPECT_EQ(result, -1);
  }

  // Two kinds of playlist that name a FIFO beside them: an HLS list and an ffconcat script. The
  // second is called .mp4, so the name tells nothing of what is inside.
  const struct {
    const char* name;
    std::string text;
  } kLists[] = {
      {"list.m3u8",
       "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\npipe.ts\n"
       "#EXT-X-ENDLIST\n"},
      {"list.mp4", "ffconcat version 1.0\nfile 'pipe.mp4'\n"},
  };
  ASSERT_EQ(mkfifo((dir_ + "/pipe.ts").c_str(), 0600), 0);
  for (const auto& list : kLists) {
    SCOPED_TRACE(list.name);
    const std::string path = dir_ + "/" + list.name;
    // The temporary stream is closed at the end of the statement, so the list is complete before
    // the player opens it.
    std::ofstream(path) << list.text;
    // Picks the FIFO that the list names: text that starts with '#' is the HLS list with pipe.ts,
    // the other one names pipe.mp4.
    const base::FilePath named(
        dir_ + (list.text[0] == '#' ? "/pipe.ts" : "/pipe.mp4"));
    // Starts at 0, so the check for a negative value also fails if an assertion leaves the lambda
    // early.
    int32_t opened = 0;
    EXPECT_TRUE(base::test::ReturnsWithoutWaitingOn(named, [&] {
      base::MessageLoop loop;
      FFMpegPlayer player(false);
      RecordingObserver observer;
      // The list itself is a regular file, so the open starts and the refusal comes as an event.
      ASSERT_EQ(player.OpenFile(path, &observer, base::TimeDelta()), 0);
      ASSERT_TRUE(RunUntil([&] { return observer.Count("opened") > 0; },
                           base::TimeDelta::FromSeconds(60)));
      opened = observer.First("opened")->value;
    }));
    EXPECT_LT(opened, 0);
  }
}

// A few kilobytes can name pictures of 8192 x 4320, whose decoding holds
// gigabytes: a video stream beyond the bound in pixels is not played, with a
// line in the log that says why; its sound still plays, and a stream at the
// bound plays.
TEST_F(FFMpegPlayerTest, PicturesBeyondThePixelBoundAreRefused) {
  std::vector<std::string> lines;
  {
    // The vector is in place before the log output is switched on, so no line is missed.
    std::lock_guard<std::mutex> hold(g_log_lock);
    g_log_lines = &lines;
  }
  FFPlaySetLogOutput(CaptureLog);
  // 8192 x 4320 is 35,389,440 pixels and 2048 x 8192 is 16,777,216, both refused; 4096 x 2304 is
  // 9,437,184 and plays. With its pictures refused, a file opens only if it has sound left to
  // play.
  const struct {
    const char* name;
    int width, height;
    const char* audio;
    int opened;  // the open's answer
    bool video;  // whether the video is played
  } kCases[] = {
      {"huge.mp4", 8192, 4320, nullptr, -1, false},
      {"huge_sound.mp4", 8192, 4320, "aac", 0, false},
      {"tall.mp4", 2048, 8192, nullptr, -1, false},
      {"bound.mp4", 4096, 2304, nullptr, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MediaSpec spec{"mp4", "libx264", -1, c.width, c.height, c.audio};
    spec.seconds = 0.4;  // 10 pictures
    const std::string path = Make(c.name, spec);
    auto player = std::make_unique<FFMpegPlayer>(false);
    RecordingObserver observer;
    FrameSink frames;
    SoundSink sound;
    player->AddOrUpdateVideoSink(&frames, VideoSinkWants());
    player->AddAudioSink(&sound);
    ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
    ASSERT_TRUE(RunUntil(
        [&] {
          // A failed open has no end to wait for, so it finishes the wait by itself; a good one is
          // played to its end, so that late pictures or events are counted too.
          const Event* opened = observer.First("opened");
          return opened && (opened->value != 0 || observer.Count("ended") > 0);
        },
        base::TimeDelta::FromSeconds(60)));
    EXPECT_EQ(observer.First("opened")->value, c.opened);
    EXPECT_EQ(observer.Count("video"), c.video ? 1 : 0);
    EXPECT_EQ(frames.frames() > 0, c.video);
    if (c.video) {
      EXPECT_EQ(frames.width(), c.width);
    }
    EXPECT_EQ(observer.Count("audio"), c.audio ? 1 : 0);
    player->RemoveVideoSink(&frames);
    player->RemoveAudioSink(&sound);
  }
  // Capture is switched off first and the pointer cleared under the lock, so nothing writes to
  // `lines` while it is searched.
  FFPlaySetLogOutput(nullptr);
  std::lock_guard<std::mutex> hold(g_log_lock);
  g_log_lines = nullptr;
  int refusals = 0;
  for (const std::string& line : lines)
    refusals += line.find("beyond the bound of") != std::string::npos;
  // One line for each refused stream: huge.mp4, huge_sound.mp4 and tall.mp4. The stream at the
  // bound logs none.
  EXPECT_EQ(refusals, 3);
}

// A playlist on disk that names a segment on the network does not make the
// player ask for it: a file opened from disk reads only files.
TEST_F(FFMpegPlayerTest, AFileFromDiskNeverReachesTheNetwork) {
  // The server holds a real segment, so a failed open cannot be put down to bad media at the other
  // end.
  LoginHttpServer server(
      test::ReadWholeFile(
          Make("segment.ts", {"mpegts", "mpeg2video", -1, 320, 240, "mp2"})),
      "u", "p");
  const std::string path = dir_ + "/list.m3u8";
  std::ofstream(path) << test::PlaylistOfLoopbackSegment(server.port());
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
  ASSERT_TRUE(RunUntil([&] { return observer.Count("opened") > 0; }));
  EXPECT_LT(observer.First("opened")->value, 0);
  // Ends the player before the counts are read, so it cannot make a request after the check.
  player.reset();
  // Requests turned away for want of a login count too: the player must not have asked at all.
  EXPECT_EQ(server.served() + server.refused(), 0);
}

TEST_F(FFMpegPlayerTest, HttpLoginReachesTheServerAndNeverTheLog) {
  std::string path = Make("h.mp4", mp4_);
  std::ifstream file(path, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(file)),
                   std::istreambuf_iterator<char>());
  // The ':' and '@' have meanings of their own in an address, so the login works only if they
  // reach the server unchanged.
  const std::string password = "s3cr:t@pw";
  LoginHttpServer server(body, "viewer", password);
  // Holds no login; the name and the password are passed to OpenUri as arguments.
  const std::string address =
      "http://127.0.0.1:" + std::to_string(server.port()) + "/h.mp4";

  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> hold(g_log_lock);
    g_log_lines = &lines;
  }
  FFPlaySetLogOutput(CaptureLog);
  // FFmpeg logs far more at this level, which gives a leaked password more chances to show.
  av_log_set_level(AV_LOG_DEBUG);
  struct Case {
    const char* password;
    bool opens;
  } cases[] = {{"s3cr:t@pw", true}, {"wrong", false}};
  for (const Case& c : cases) {
    auto player = std::make_unique<FFMpegPlayer>(false);
    RecordingObserver observer;
    FrameSink frames;
    player->AddOrUpdateVideoSink(&frames, VideoSinkWants());
    ASSERT_EQ(player->OpenUri(address, "viewer", c.password, &observer,
                              base::TimeDelta::FromMilliseconds(300),
                              base::TimeDelta::FromSeconds(1),
                              base::TimeDelta::FromSeconds(10)),
              0);
    ASSERT_TRUE(RunUntil([&] { return observer.Count("opened") > 0; }));
    if (c.opens) {
      EXPECT_EQ(observer.First("opened")->value, 0);
      // The right login has to bring pictures, not just a good answer to the open.
      ASSERT_TRUE(RunUntil([&] { return frames.frames() > 0; }));
    } else {
      EXPECT_LT(observer.First("opened")->value, 0);
    }
    player->RemoveVideoSink(&frames);
  }
  FFPlaySetLogOutput(nullptr);
  // The level is global to the process, so it is put back for the tests that follow.
  av_log_set_level(AV_LOG_ERROR);
  {
    std::lock_guard<std::mutex> hold(g_log_lock);
    g_log_lines = nullptr;
  }
  EXPECT_GE(server.served(), 1);
  EXPECT_GE(server.refused(), 1);
  bool named = false;
  for (const std::string& line : lines) {
    // Looks for just the first four characters, which have no special sign among them: a password
    // with its ':' or '@' escaped would still be found.
    EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    named = named || line.find("127.0.0.1") != std::string::npos;
  }
  // Without this, a capture that collected nothing would pass the checks above.
  EXPECT_TRUE(named);  // the log did name the location
}

TEST_F(FFMpegPlayerTest, AStreamCutWhilePlayingEndsInOneError) {
  MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
  // Longer than the usual two seconds, so there is something left to lose when the server cuts the
  // stream.
  spec.seconds = 4;
  std::string path = Make("cut.ts", spec);
  std::ifstream file(path, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(file)),
                   std::istreambuf_iterator<char>());
  LoginHttpServer server(body, "u", "p", /*cut=*/true);
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  SoundSink sound;
  player->AddAudioSink(&sound);
  ASSERT_EQ(
      player->OpenUri(
          "http://127.0.0.1:" + std::to_string(server.port()) + "/cut.ts", "u",
          "p", &observer, base::TimeDelta::FromMilliseconds(300),
          base::TimeDelta::FromSeconds(1), base::TimeDelta::FromSeconds(10)),
      0);
  // Waits for either outcome, so a stream that ends quietly fails on the message below and not on
  // a time-out.
  ASSERT_TRUE(RunUntil(
      [&] { return observer.Count("error") + observer.Count("ended") > 0; }));
  EXPECT_EQ(observer.First("opened")->value, 0);
  ASSERT_EQ(observer.Count("error"), 1) << "the cut ended the stream quietly";
  EXPECT_LT(observer.First("error")->value, 0);
  // An error after a good open closes the player by itself, without a call from the test.
  EXPECT_EQ(player->GetState(), kMediaPlayClosed);
  // Gives a second error, or an end told after the error, time to arrive.
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(observer.Count("error"), 1);
  EXPECT_EQ(observer.Count("ended"), 0);
  // A closed player opens again.
  EXPECT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
  player->RemoveAudioSink(&sound);
}

// The owner may drop the player at any point of the event sequence, even from within a callback.
TEST_F(FFMpegPlayerTest, DestroyedFromAnEventOrWithEventsQueued) {
  std::string path = Make("d.mp4", mp4_);
  for (const char* moment : {"opened", "duration", "audio"}) {
    auto player = std::make_unique<FFMpegPlayer>(false);
    RecordingObserver observer;
    // Destroys the player while it is still inside its call to the observer, so the player must
    // not touch its own members once that call returns.
    observer.on_event = [&](const Event& e) {
      if (e.name == moment)
        player.reset();
    };
    ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
    ASSERT_TRUE(RunUntil([&] { return !player; })) << moment;
    RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(100));
    // The event that destroyed the player is the last one: those queued behind it are dropped.
    EXPECT_EQ(observer.events.back().name, moment);
  }
  // Destroyed while its opened event waits in the queue: nothing arrives.
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
  // Sleeps instead of running the loop: the player's threads go on and queue their events, but
  // none is delivered.
  std::this_thread::sleep_for(
      std::chrono::milliseconds(300));  // let events queue
  player.reset();
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(100));
  // Not even "opened" may arrive, although it was queued before the player went.
  EXPECT_TRUE(observer.events.empty());
}

// With no sink to play to, the player suspends by itself; the first sink added wakes it.
TEST_F(FFMpegPlayerTest, SuspendsWithoutSinksAndReopensQuietly) {
  std::string path = Make("s.mp4", mp4_);
  auto player = std::make_unique<FFMpegPlayer>(false);
  RecordingObserver observer;
  ASSERT_EQ(player->OpenFile(path, &observer, base::TimeDelta()), 0);
  ASSERT_TRUE(
      RunUntil([&] { return player->GetState() == kMediaPlaySuspended; },
               base::TimeDelta::FromSeconds(8)));
  SoundSink sound;
  player->AddAudioSink(&sound);
  ASSERT_TRUE(RunUntil([&] { return sound.blocks() > 5; }));
  EXPECT_EQ(player->GetState(), kMediaPlayPlaying);
  // The reopening stays hidden from the observer: the open and the length are still told once
  // each.
  EXPECT_EQ(observer.Count("opened"), 1);
  EXPECT_EQ(observer.Count("duration"), 1);
  player->RemoveAudioSink(&sound);
}

TEST_F(FFMpegPlayerTest, DeviceNamesAndChoice) {
  // Made for recording, which IsRecordingDevice() reports back below.
  auto player = std::make_unique<FFMpegPlayer>(true);
  const std::string id = std::to_string(player->GetId());
  // The player is a video and an audio device at once, and the two answer GetDeviceName()
  // differently, so each is asked through its own interface.
  ExternalVideoDeviceInterface* video = player.get();
  ExternalAudioDeviceInterface* audio = player.get();
  EXPECT_EQ(video->GetDeviceName().name, "MediaPlayer" + id);
  EXPECT_EQ(
      video->GetDeviceName().id,
      "MediaPlayer" + id + "-Camera-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC");
  EXPECT_EQ(
      audio->GetDeviceName().id,
      "MediaPlayer" + id + "-AudioInput-5BAA4362-36C9-4A0E-BAD7-33AFF5812ACC");
  // Renames the video device; the audio device keeps the name built from the player's number.
  player->set_video_display_name("Film");
  EXPECT_EQ(video->GetDeviceName().name, "Film");
  EXPECT_EQ(audio->GetDeviceName().name, "MediaPlayer" + id);
  EXPECT_EQ(video->GetKind(), 6);
  EXPECT_EQ(audio->GetKind(), 6);
  EXPECT_TRUE(audio->IsRecordingDevice());
  std::vector<VideoFormat> formats = player->GetFormats();
  // There is one entry even before an open, with a width of 0, so a caller may read formats[0] at
  // any time here.
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].width, 0);
  // Full volume on the devices' scale of 0 to 1, as the VLC player starts.
  EXPECT_EQ(player->GetVolume(), 1.0);
  // Seeking is refused while nothing is open.
  EXPECT_EQ(player->Seek(0), -1);
  // No plug-in is loaded here: the FFmpeg player.
  std::unique_ptr<MediaPlayInterface> chosen = CreateMediaPlayer(false);
  EXPECT_TRUE(dynamic_cast<FFMpegPlayer*>(chosen.get()));
  // Players that live at the same time have different numbers, which keeps the device names built
  // from them apart.
  EXPECT_NE(chosen->GetId(), player->GetId());
}

}  // namespace
}  // namespace vv
