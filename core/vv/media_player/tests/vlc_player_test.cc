/*
 * Plays generated media through VLCPlayer and the real plug-in and checks the events, pictures and
 * sound that come out, then the refusals, the format negotiation and the choice between the two
 * players. The fixture loads the plug-in and makes files of a known colour and a 440 Hz tone in a
 * temporary folder. Events are expected on the test's own thread while `RunUntil` runs its loop;
 * sinks are called on the player's threads and so lock their state. A test therefore starts an
 * action, runs the loop until a condition holds, and then compares.
 */
#include "core/vv/media_player/vlc_player.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/module_manager.h"
#include "core/jbase/plugin_module.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "core/vv/media_player/vlc_plugin_api.h"
#include "core/vv/player_backends.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace vv::vlc_player_test {
namespace {

using test::LoginHttpServer;
using test::MediaSpec;

// Keeps the events in the order they were told, as name and value. It has no lock, since the tests
// count on being told on the thread that also reads the log.
class EventLog : public MediaPlayInterface::Observer {
 public:
  void OnOpened(uint16_t, int32_t result) override { Add("opened", result); }
  void OnError(uint16_t, int32_t error) override { Add("error", error); }
  void OnVideoAvailable(uint16_t) override { Add("video", 0); }
  void OnAudioAvailable(uint16_t) override { Add("audio", 0); }
  void OnDurationChanged(uint16_t, int64_t d) override { Add("duration", d); }
  void OnPositionChanged(uint16_t, int64_t p) override { Add("position", p); }
  void OnEnded(uint16_t) override { Add("ended", 0); }

  int Count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(),
                      [&](const auto& e) { return e.first == name; }));
  }
  // The first event of that name decides. -2 stands for none, so that a missing "opened" differs
  // from both a successful one (0) and a failed one (-1).
  int64_t Value(const std::string& name) const {
    for (const auto& e : events)
      if (e.first == name)
        return e.second;
    return -2;
  }
  // Where the first event of that name came, or -1.
  int Index(const std::string& name) const {
    for (size_t i = 0; i < events.size(); i++)
      if (events[i].first == name)
        return static_cast<int>(i);
    return -1;
  }

  std::vector<std::pair<std::string, int64_t>> events;
  std::function<void(const std::string&)> on_event;

 private:
  void Add(const char* name, int64_t value) {
    // Stored before the hook runs: the hook may destroy the player, and the event that led to it
    // must already be counted.
    events.emplace_back(name, value);
    if (on_event)
      on_event(name);
  }
};

// Keeps the size of the last picture and the one pixel at its centre, which is enough to tell
// whether the file's plain colour came through.
class Pictures : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    // Converted before the lock is taken, so the test thread does not wait for the conversion.
    scoped_refptr<I420Buffer> i420 = frame.Buffer()->ToI420();
    std::lock_guard<std::mutex> hold(lock_);
    frames_++;
    width_ = i420->Width();
    height_ = i420->Height();
    // For 320 x 240 the centre is luma row 120, column 160. The chroma planes have half the size
    // both ways, so the matching sample there is row 60, column 80.
    const int row = height_ / 2, col = width_ / 2;
    y_ = i420->DataY()[row * i420->StrideY() + col];
    u_ = i420->DataU()[(row / 2) * i420->StrideU() + col / 2];
    v_ = i420->DataV()[(row / 2) * i420->StrideV() + col / 2];
  }
  void OnDiscardedFrame() override {}
  int frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return frames_;
  }
  int width() {
    std::lock_guard<std::mutex> hold(lock_);
    return width_;
  }
  // Turns the centre pixel into RGB with the BT.601 factors for limited range, where luma 16 is
  // black. For Y 81, U 90, V 240, red is 1.164 * 65 + 1.596 * 112, about 254, while green and blue
  // come out near or below zero and are clamped to 0.
  test::Rgb Centre() {
    std::lock_guard<std::mutex> hold(lock_);
    const double c = y_ - 16, d = u_ - 128, e = v_ - 128;
    auto clamp = [](double x) {
      return std::max(0, std::min(255, static_cast<int>(x + 0.5)));
    };
    return {clamp(1.164 * c + 1.596 * e),
            clamp(1.164 * c - 0.392 * d - 0.813 * e),
            clamp(1.164 * c + 2.017 * d)};
  }

 private:
  std::mutex lock_;
  int frames_ = 0, width_ = 0, height_ = 0, y_ = 0, u_ = 0, v_ = 0;
};

// Collects what the player delivers as sound: the number of blocks, the last block's size and
// rate, and the samples of one channel for the tone and level checks.
class Sound : public AudioSinkInterface {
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
    // Samples of the channels are interleaved, so with two channels the first one is at 0, 2, 4
    // and so on.
    for (int i = 0; i < frames; i++)
      first_channel_.push_back(samples[i * channels]);
  }
  int blocks() {
    std::lock_guard<std::mutex> hold(lock_);
    return blocks_;
  }
  int block_frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return block_frames_;
  }
  int rate() {
    std::lock_guard<std::mutex> hold(lock_);
    return rate_;
  }
  // The first channel from the first loud sample on.
  std::vector<int16_t> Tone() {
    std::lock_guard<std::mutex> hold(lock_);
    // Leaves out the quiet lead-in, so that offsets into the result count from the start of the
    // tone. A recording without a loud sample gives an empty vector, which the waiting conditions
    // treat as not there yet.
    auto loud = std::find_if(first_channel_.begin(), first_channel_.end(),
                             [](int16_t s) { return std::abs(s) >= 1000; });
    return std::vector<int16_t>(loud, first_channel_.end());
  }

 private:
  std::mutex lock_;
  int blocks_ = 0, block_frames_ = 0, rate_ = 0;
  std::vector<int16_t> first_channel_;
};

// Loads the plug-in built with the tests; a build without it fails here,
// since the test machines install libVLC.
bool LoadPlugin() {
#ifdef BRV_VLC_PLUGIN_PATH
  return base::ModuleManager::GetInstance()->LoadModule(
      base::FilePath::FromUTF8Unsafe(BRV_VLC_PLUGIN_PATH));
#else
  ADD_FAILURE() << "the vlc plug-in was not built (libvlc-dev missing)";
  return false;
#endif
}

// Each test gets the plug-in, a loop on its own thread and an empty folder. Players are locals of
// the test bodies, so they are destroyed before the loop and the library held here.
class VLCPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadPlugin());
    // An array and not a string literal, because mkdtemp writes the chosen name over the X's.
    char pattern[] = "/tmp/vlc_player_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override {
    // The name is still empty when `SetUp` stopped early; then there is no folder to remove.
    if (!dir_.empty())
      std::filesystem::remove_all(dir_);
    // The other players' tests choose without the plug-in.
    base::ModuleManager::GetInstance()->UnloadModule("vlc");
  }

  std::string Make(const std::string& name, const MediaSpec& spec) {
    const std::string path = dir_ + "/" + name;
    // An empty answer means the file was made; any other text appears in the failure message.
    EXPECT_EQ(test::MakeMediaFile(path, spec), "") << name;
    return path;
  }

  // Runs the owner loop until `done` holds or `timeout` passes.
  bool RunUntil(const std::function<bool()>& done,
                base::TimeDelta timeout = base::TimeDelta::FromSeconds(10)) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
    // The condition is looked at before the deadline, so one that already holds succeeds without
    // running the loop. With a condition that is false throughout, the call simply runs the loop
    // for the given span; the tests use that to show that nothing more arrives.
    while (!done()) {
      if (base::TimeTicks::Now() >= deadline)
        return false;
      // A RunLoop can be run just once, so every turn makes a new one.
      base::RunLoop loop;
      // Sinks are called on the player's threads; the loop looks again soon.
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::TimeDelta::FromMilliseconds(5));
      loop.Run();
    }
    return true;
  }

  base::MessageLoop loop_;
  jrtc::TestMediaLibrary library_;
  std::string dir_;
  const MediaSpec mp4_{"mp4", "libx264", -1, 320, 240, "aac"};
};

TEST_F(VLCPlayerTest, PlaysAFileToSinksWithEventsInOrder) {
  // A name with a space and a "#", which an unencoded address would cut.
  const std::string path = Make("a film #1.mp4", mp4_);
  auto player = std::make_unique<VLCPlayer>(false);
  Pictures pictures;
  Sound sound;
  player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
  player->AddAudioSink(&sound);
  EventLog events;
  // Before an open there is no position, no length and nothing to seek in.
  EXPECT_EQ(player->GetPosition(), -1);
  EXPECT_EQ(player->GetDuration(), 0);
  EXPECT_EQ(player->Seek(0), -1);
  ASSERT_EQ(
      player->OpenFile(path, &events, base::TimeDelta::FromMilliseconds(300)),
      0);
  // `OpenFile` only starts the open: 0 means it is under way, and the result comes later as
  // "opened". A second open meanwhile is refused and must not disturb the first, which the count
  // of one "opened" below confirms.
  EXPECT_EQ(player->GetState(), kMediaPlayOpening);
  EXPECT_EQ(player->OpenFile(path, &events, base::TimeDelta()), -1);

  // Either device may be announced first, so the wait is for both, and the order is checked only
  // against "opened".
  ASSERT_TRUE(RunUntil(
      [&] { return events.Count("video") > 0 && events.Count("audio") > 0; }));
  EXPECT_EQ(player->GetState(), kMediaPlayPlaying);
  EXPECT_EQ(events.Count("opened"), 1);
  EXPECT_EQ(events.Value("opened"), 0);
  // Opened comes before either device is announced.
  EXPECT_LT(events.Index("opened"), events.Index("video"));
  EXPECT_LT(events.Index("opened"), events.Index("audio"));
  EXPECT_EQ(player->GetFormats()[0].width, 320);
  EXPECT_EQ(player->GetFormat().sample_rate, 48000);

  // A block is 480 frames at 48000 Hz, 10 ms, so more than 60 blocks means over 600 ms of sound
  // was delivered.
  ASSERT_TRUE(
      RunUntil([&] { return pictures.frames() > 3 && sound.blocks() > 60; }));
  EXPECT_EQ(pictures.width(), 320);
  const test::Rgb centre = pictures.Centre();
  // The colour has gone through a lossy codec and through YUV and back, so it is compared with a
  // margin of 20 steps.
  EXPECT_NEAR(centre.r, mp4_.colour.r, 20);
  EXPECT_NEAR(centre.g, mp4_.colour.g, 20);
  EXPECT_NEAR(centre.b, mp4_.colour.b, 20);
  EXPECT_EQ(sound.block_frames(), 480);
  EXPECT_EQ(sound.rate(), 48000);
  ASSERT_TRUE(RunUntil([&] { return events.Count("duration") > 0; }));
  // A coded file seldom has exactly its nominal length: one AAC frame alone lasts 1024 / 48000 s,
  // about 21 ms. Hence the 80 ms of slack.
  EXPECT_NEAR(static_cast<double>(events.Value("duration")), 2000, 80);
  EXPECT_NEAR(static_cast<double>(player->GetDuration()), 2000, 80);

  // Pausing twice or resuming twice is refused, and the state changes within the call itself: the
  // loop does not run between these lines.
  ASSERT_EQ(player->Pause(true), 0);
  EXPECT_EQ(player->Pause(true), -1);
  EXPECT_EQ(player->GetState(), kMediaPlayPaused);
  ASSERT_EQ(player->Pause(false), 0);
  EXPECT_EQ(player->Pause(false), -1);
  EXPECT_EQ(player->GetState(), kMediaPlayPlaying);

  ASSERT_TRUE(RunUntil([&] { return events.Count("ended") > 0; }));
  EXPECT_GT(events.Index("ended"), events.Index("video"));
  EXPECT_GE(events.Count("position"), 1);
  // Positions at the interval at most: 2 s at 300 ms gives no more than 7.
  EXPECT_LE(events.Count("position"), 8);
  const std::vector<int16_t> tone = sound.Tone();
  ASSERT_GE(tone.size(), 4096u);
  // The first 1024 samples are passed over to get away from the tone's onset. A window of 2048
  // samples at 48000 Hz tells frequencies apart in steps of about 23.4 Hz, which the margin of 24
  // covers.
  EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048, 48000), 440,
              24);
  EXPECT_EQ(events.Count("error"), 0);

  // Closed by destruction: nothing reaches the observer afterwards.
  const size_t told = events.events.size();
  player.reset();
  // The loop runs on after the destruction so that a notice still queued for the observer would
  // show up in the log.
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(events.events.size(), told);
}

// Files of each kind play in their colour with their tone, also those
// whose decoders give another layout than I420 (libVLC converts them).
TEST_F(VLCPlayerTest, PlaysFilesOfEachKind) {
  struct Case {
    const char* name;
    MediaSpec spec;
  } cases[] = {
      {"mpeg4_mp3.avi", {"avi", "mpeg4", -1, 320, 240, "libmp3lame"}},
      {"vp8_opus.webm", {"webm", "libvpx", -1, 320, 240, "libopus"}},
      {"mjpeg.avi", {"avi", "mjpeg", AV_PIX_FMT_YUVJ420P, 320, 240, "aac"}},
      {"rgb24_png.mov", {"mov", "png", AV_PIX_FMT_RGB24, 320, 240, "aac"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(c.name, c.spec);
    auto player = std::make_unique<VLCPlayer>(false);
    Pictures pictures;
    Sound sound;
    player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
    player->AddAudioSink(&sound);
    EventLog events;
    ASSERT_EQ(player->OpenFile(path, &events, base::TimeDelta()), 0);
    // The tone check below reads up to sample 3072 (1024 + 2048), so more than 4096 samples are
    // collected first.
    ASSERT_TRUE(RunUntil(
        [&] { return pictures.frames() > 2 && sound.Tone().size() > 4096; }));
    EXPECT_EQ(events.Value("opened"), 0);
    EXPECT_EQ(pictures.width(), 320);
    const test::Rgb centre = pictures.Centre();
    EXPECT_NEAR(centre.r, c.spec.colour.r, 20);
    EXPECT_NEAR(centre.g, c.spec.colour.g, 20);
    EXPECT_NEAR(centre.b, c.spec.colour.b, 20);
    const std::vector<int16_t> tone = sound.Tone();
    EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048, 48000), 440,
                24);
    // The sinks are declared after the player and so are destroyed before it. They must be taken
    // off first, or the player's threads could still call them.
    player->RemoveVideoSink(&pictures);
    player->RemoveAudioSink(&sound);
  }
}

// What the plug-in tells a caller of its own operation table; libVLC's
// threads write it.
struct PluginCalls {
  std::mutex lock;
  std::condition_variable changed;
  int parsed = 0, ended = 0, sound = 0, pictures = 0;
  std::vector<uint8_t> picture;

  // The pointer to a member names the counter, so one function serves all four and the lock and
  // the wake-up are in one place.
  void Count(int PluginCalls::*what) {
    std::lock_guard<std::mutex> hold(lock);
    ++(this->*what);
    changed.notify_all();
  }
  // The counter is tested under the lock before waiting, so a call that came earlier is not
  // missed. The answer is false when ten seconds pass without one.
  bool WaitFor(int PluginCalls::*what) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(10),
                            [&] { return this->*what > 0; });
  }
};

// A caller that takes only sound, only pictures or neither is called only
// through what it gave, and the item still plays to its end.
TEST_F(VLCPlayerTest, PluginPlaysWithOnlyTheCallbacksGiven) {
  MediaSpec spec = mp4_;
  spec.seconds = 0.5;
  // The path goes in as it is: neither the folder's name nor "short.mp4" has a character that
  // needs encoding.
  const std::string address = "file://" + Make("short.mp4", spec);
  struct Case {
    const char* name;
    bool sound, pictures;
  } cases[] = {{"sound only", true, false},
               {"pictures only", false, true},
               {"neither", false, false}};
  base::PluginModule* module =
      base::ModuleManager::GetInstance()->FindModule("vlc");
  ASSERT_TRUE(module);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This test works on the plug-in's operation table directly, without VLCPlayer, so it can
    // leave out callbacks at will.
    auto* instance = static_cast<VlcPluginInstance*>(
        module->CreateInstance(kVlcInterfaceName));
    ASSERT_TRUE(instance);
    const VlcOperations& ops = *instance->operations;
    PluginCalls calls;
    // The callbacks are plain function pointers, so the lambdas capture nothing and get at `calls`
    // through the opaque pointer handed over last.
    ASSERT_EQ(
        ops.open(
            instance, address.c_str(),
            [](int32_t, void* opaque) {
              static_cast<PluginCalls*>(opaque)->Count(&PluginCalls::parsed);
            },
            [](int64_t, void*) {}, [](void*) {}, 0, &calls),
        0);
    // The callbacks are set and play is called only after the parsing is reported.
    ASSERT_TRUE(calls.WaitFor(&PluginCalls::parsed));
    VlcAudioPlayCallback play = [](void* context, const void*, unsigned,
                                   int64_t) {
      static_cast<PluginCalls*>(context)->Count(&PluginCalls::sound);
    };
    VlcAudioFormatCallback sound_format = [](void**, char* format, unsigned*,
                                             unsigned* channels) {
      // The format is a four-character code without a terminator, so exactly four bytes are
      // written. The rate is left as offered, channels are limited to two, and 0 reports success.
      std::memcpy(format, "S16N", 4);
      *channels = std::min(*channels, 2u);
      return 0;
    };
    // Describes one I420 picture and makes room for it: 320 x 240 takes 320 * 240 * 3 / 2 = 115200
    // bytes. Here `context` points to the opaque pointer, unlike in the lock and display
    // callbacks, which get the pointer itself. The result is the number of picture buffers; 0
    // would mean failure.
    VlcVideoFormatCallback picture_format =
        [](void** context, char*, unsigned* width, unsigned* height,
           unsigned* pitches, unsigned* lines) -> unsigned {
      auto* calls = static_cast<PluginCalls*>(*context);
      pitches[0] = *width;
      pitches[1] = pitches[2] = *width / 2;
      lines[0] = *height;
      lines[1] = lines[2] = *height / 2;
      calls->picture.assign(size_t{*width} * *height * 3 / 2, 0);
      return 1;
    };
    // Finds the planes again from the buffer's size: of 115200 bytes, two thirds are luma (76800)
    // and a quarter of that is each chroma plane (19200), so the planes start at 0, 76800 and
    // 96000. There is a single buffer, so no picture needs a handle and null is returned.
    VlcVideoLockCallback lock = [](void* context, void** planes) -> void* {
      auto* calls = static_cast<PluginCalls*>(context);
      const size_t y = calls->picture.size() * 2 / 3;
      planes[0] = calls->picture.data();
      planes[1] = calls->picture.data() + y;
      planes[2] = calls->picture.data() + y + y / 4;
      return nullptr;
    };
    VlcVideoDisplayCallback display = [](void* context, void*) {
      static_cast<PluginCalls*>(context)->Count(&PluginCalls::pictures);
    };
    // What the case leaves out is passed as null together with its format callback, so the plug-in
    // sees either a whole set or none.
    ops.set_callbacks(
        instance,
        [](void* opaque) {
          static_cast<PluginCalls*>(opaque)->Count(&PluginCalls::ended);
        },
        nullptr, c.sound ? play : nullptr, c.sound ? sound_format : nullptr,
        nullptr, c.pictures ? picture_format : nullptr,
        c.pictures ? lock : nullptr, c.pictures ? display : nullptr, nullptr,
        nullptr, &calls, &calls);
    ASSERT_EQ(ops.play(instance), 0);
    EXPECT_TRUE(calls.WaitFor(&PluginCalls::ended));
    // Stopped and destroyed within the turn of the loop, since `calls` is a local that libVLC's
    // threads write to.
    ops.stop(instance);
    module->DestroyInstance(instance);
    // Read without the lock, which is why it comes after the instance is gone.
    EXPECT_EQ(calls.sound > 0, c.sound);
    EXPECT_EQ(calls.pictures > 0, c.pictures);
  }
}

// Halving the amplitude is 20 * log10(0.5), about -6.02 dB, so the full-volume run should lie 6 dB
// above both of the others.
TEST_F(VLCPlayerTest, HalfVolumeLowersTheLevelBySixDecibels) {
  // A name FFmpeg would read as a protocol stays a file.
  const std::string path =
      Make("concat:tone.mp4", {"mp4", nullptr, -1, 0, 0, "aac"});
  // Players one after the other in one process: the volume set before each
  // open holds from the first sound on, whatever the one before had.
  const double volumes[] = {0.5, 1.0, 0.5};
  double levels[3];
  for (int i = 0; i < 3; i++) {
    auto player = std::make_unique<VLCPlayer>(false);
    Sound sound;
    player->AddAudioSink(&sound);
    player->SetVolume(volumes[i]);
    EXPECT_EQ(player->GetVolume(), volumes[i]);
    EventLog events;
    ASSERT_EQ(player->OpenFile(path, &events, base::TimeDelta()), 0);
    // 86400 samples are 1.8 s, just what the measurement below needs: it starts at 48000 and takes
    // 38400.
    ASSERT_TRUE(RunUntil([&] { return sound.Tone().size() > 86400; }));
    const std::vector<int16_t> tone = sound.Tone();
    // The reference is the stretch from 1.0 s to 1.8 s, when any change of level at the start has
    // long settled. The opening 14400 samples are then held against it.
    levels[i] = test::LevelDb(tone.data() + 48000, 38400);
    // The first 300 ms at that level (taken whole: the pump's first blocks
    // may come a little short).
    EXPECT_NEAR(test::LevelDb(tone.data(), 14400), levels[i], 1.0)
        << "volume " << volumes[i];
    player->RemoveAudioSink(&sound);
  }
  EXPECT_NEAR(levels[1] - levels[0], 6.0, 1.0);
  // The third run follows one at full volume, so a level left over from the player before would
  // show here as a difference near 0.
  EXPECT_NEAR(levels[1] - levels[2], 6.0, 1.0);
}

TEST_F(VLCPlayerTest, DestroyedFromAnEventOrWithEventsQueued) {
  const std::string path = Make("a.mp4", mp4_);
  // From inside each first event of an open: nothing else is told.
  for (const char* event : {"opened", "audio", "video"}) {
    auto player = std::make_unique<VLCPlayer>(false);
    EventLog events;
    // The player is destroyed while its own call to the observer is still on the stack, so it must
    // not touch its members once that call returns.
    events.on_event = [&](const std::string& name) {
      if (name == event)
        player.reset();
    };
    ASSERT_EQ(player->OpenFile(path, &events, base::TimeDelta()), 0);
    // The handler empties the pointer, which shows that the event came and the destruction ran
    // through.
    ASSERT_TRUE(RunUntil([&] { return !player; })) << event;
    const size_t told = events.events.size();
    RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
    EXPECT_EQ(events.events.size(), told) << event;
  }
  // While pictures, sound and notices are on their way.
  auto player = std::make_unique<VLCPlayer>(false);
  Pictures pictures;
  player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
  EventLog events;
  ASSERT_EQ(player->OpenFile(path, &events, base::TimeDelta()), 0);
  ASSERT_TRUE(RunUntil([&] { return pictures.frames() > 0; }));
  // The sink is still attached at this point: destruction alone has to end the calls to it. The
  // counts are taken right afterwards and must stay the same for 200 ms.
  player.reset();
  const int frames = pictures.frames();
  const size_t told = events.events.size();
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(pictures.frames(), frames);
  EXPECT_EQ(events.events.size(), told);
}

// Binds to port 0 so that the system picks a free port, reads the number back and closes the
// socket, leaving the port for the player to bind.
int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST_F(VLCPlayerTest, PlaysALoopbackUdpStream) {
  const int port = FreeUdpPort();
  auto player = std::make_unique<VLCPlayer>(false);
  Pictures pictures;
  Sound sound;
  player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
  player->AddAudioSink(&sound);
  EventLog events;
  // The player opens before the sender starts, because datagrams sent to a port nobody listens on
  // are lost. In libVLC's form of the address, what follows the "@" is where it listens.
  ASSERT_EQ(player->OpenUri("udp://@127.0.0.1:" + std::to_string(port), "", "",
                            &events, base::TimeDelta::FromMilliseconds(200),
                            base::TimeDelta::FromSeconds(1),
                            base::TimeDelta::FromSeconds(10)),
            0);
  MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
  spec.seconds = 3;
  spec.paced = true;
  std::string sent;
  // Making the stream blocks until all of it is written, so it has a thread of its own while this
  // one runs the loop. The packet size of 1316 bytes holds seven transport stream packets of 188.
  std::thread sender([&] {
    sent = test::MakeMediaFile(
        "udp://127.0.0.1:" + std::to_string(port) + "?pkt_size=1316", spec);
  });
  // The outcome is kept and asserted after the join: a failing assertion returns from the test,
  // and destroying a thread that has not been joined ends the program.
  const bool played =
      RunUntil([&] { return pictures.frames() > 3 && sound.blocks() > 30; });
  sender.join();
  EXPECT_EQ(sent, "");
  ASSERT_TRUE(played);
  EXPECT_EQ(events.Value("opened"), 0);
  const test::Rgb centre = pictures.Centre();
  EXPECT_NEAR(centre.r, spec.colour.r, 20);
  EXPECT_NEAR(centre.g, spec.colour.g, 20);
  EXPECT_NEAR(centre.b, spec.colour.b, 20);
  player->RemoveVideoSink(&pictures);
  player->RemoveAudioSink(&sound);
}

// The login the address carries reaches a loopback HTTP server's Basic
// check: the right one plays, a wrong one is refused by the server and the
// open fails once, at its time-out. Nothing written to standard error
// meanwhile (where libVLC would log) names either password.
TEST_F(VLCPlayerTest, HttpLoginReachesTheServer) {
  const std::string path = Make("h.mp4", mp4_);
  std::ifstream file(path, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  // The password holds a ":" and an "@", which would be taken for separators if it were put into
  // an address unencoded.
  LoginHttpServer server(body, "viewer", "s3cr:t@pw");
  const std::string address =
      "http://127.0.0.1:" + std::to_string(server.port()) + "/h.mp4";
  const std::string log_path = dir_ + "/stderr.log";
  // Flushed first, so that text buffered earlier still goes to the real standard error. The
  // duplicate keeps that descriptor for putting it back at the end.
  fflush(stderr);
  const int saved_stderr = dup(STDERR_FILENO);
  const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(saved_stderr, 0);
  ASSERT_GE(log, 0);
  dup2(log, STDERR_FILENO);
  // Descriptor 2 now refers to the file by itself, so the first descriptor is no longer needed.
  close(log);
  // Shows that the capture catches what is written there.
  fprintf(stderr, "capture begins\n");
  struct Case {
    const char* password;
    bool opens;
  } cases[] = {{"s3cr:t@pw", true}, {"wrong", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    // Both cases share the server, so its counts are compared with their values at the start of
    // the case. The player may send more than one request, hence "greater" and not an exact
    // number.
    const int served = server.served(), refused = server.refused();
    auto player = std::make_unique<VLCPlayer>(false);
    Pictures pictures;
    player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
    EventLog events;
    ASSERT_EQ(player->OpenUri(address, "viewer", c.password, &events,
                              base::TimeDelta::FromMilliseconds(300),
                              base::TimeDelta::FromSeconds(1),
                              base::TimeDelta::FromSeconds(3)),
              0);
    ASSERT_TRUE(RunUntil([&] { return events.Count("opened") > 0; }));
    if (c.opens) {
      EXPECT_EQ(events.Value("opened"), 0);
      ASSERT_TRUE(RunUntil([&] { return pictures.frames() > 0; }));
      const test::Rgb centre = pictures.Centre();
      EXPECT_NEAR(centre.r, mp4_.colour.r, 20);
      EXPECT_GT(server.served(), served);
    } else {
      // The refused login shows up as a single failed open, with the server having refused
      // something and served nothing more.
      EXPECT_EQ(events.Value("opened"), -1);
      EXPECT_EQ(events.Count("opened"), 1);
      EXPECT_EQ(pictures.frames(), 0);
      EXPECT_GT(server.refused(), refused);
      EXPECT_EQ(server.served(), served);
    }
    player->RemoveVideoSink(&pictures);
  }
  // What is still buffered must reach the file before the descriptor is put back, or the search
  // below would miss it.
  fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  std::ifstream logged(log_path);
  const std::string text((std::istreambuf_iterator<char>(logged)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("capture begins"), std::string::npos) << text;
  // The search is for the beginning of the password, so it also finds a copy whose special
  // characters were percent-encoded.
  EXPECT_EQ(text.find("s3cr"), std::string::npos) << text;
  EXPECT_EQ(text.find("wrong"), std::string::npos) << text;
}

// A stream whose replies stop halfway ends once (the VLC player has no
// error event), nothing follows, and the player opens again.
TEST_F(VLCPlayerTest, AStreamCutWhilePlayingEndsOnce) {
  // A transport stream can be played from its start without an index, so half of it is enough to
  // give sound before the end.
  MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
  spec.seconds = 4;
  const std::string path = Make("cut.ts", spec);
  std::ifstream file(path, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  LoginHttpServer server(body, "u", "p", /*cut=*/true);
  auto player = std::make_unique<VLCPlayer>(false);
  Sound sound;
  player->AddAudioSink(&sound);
  EventLog events;
  ASSERT_EQ(
      player->OpenUri(
          "http://127.0.0.1:" + std::to_string(server.port()) + "/cut.ts", "u",
          "p", &events, base::TimeDelta::FromMilliseconds(300),
          base::TimeDelta::FromSeconds(1), base::TimeDelta::FromSeconds(10)),
      0);
  ASSERT_TRUE(RunUntil([&] { return events.Count("ended") > 0; },
                       base::TimeDelta::FromSeconds(15)));
  EXPECT_EQ(events.Value("opened"), 0);
  EXPECT_GT(sound.blocks(), 0);
  // libVLC asks again from the cut on (a byte range), so the rest may still
  // come; whatever came, the end is told once.
  EXPECT_GE(server.served(), 1);
  // Events up to the end are counted here; whatever comes in the next 300 ms is listed one by one
  // as a failure, which names the event in the output.
  const size_t told = events.events.size();
  RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(events.Count("ended"), 1);
  EXPECT_EQ(events.Count("error"), 0);
  EXPECT_EQ(events.Count("opened"), 1);
  for (size_t i = told; i < events.events.size(); i++)
    ADD_FAILURE() << "after the end: " << events.events[i].first;
  player->RemoveAudioSink(&sound);
  player.reset();
  // The second open reads the whole file from disk, so it succeeds without the server.
  auto again = std::make_unique<VLCPlayer>(false);
  EventLog reopened;
  ASSERT_EQ(again->OpenFile(path, &reopened, base::TimeDelta()), 0);
  ASSERT_TRUE(RunUntil([&] { return reopened.Count("opened") > 0; }));
  EXPECT_EQ(reopened.Value("opened"), 0);
}

// A seek while playing goes on from there: the positions reported after it
// are at least the sought place, and the file ends once.
TEST_F(VLCPlayerTest, SeekGoesOnFromTheNewPlace) {
  MediaSpec spec = mp4_;
  spec.seconds = 6;
  const std::string path = Make("long.mp4", spec);
  auto player = std::make_unique<VLCPlayer>(false);
  Pictures pictures;
  player->AddOrUpdateVideoSink(&pictures, VideoSinkWants());
  EventLog events;
  EXPECT_EQ(player->Seek(1000), -1);
  ASSERT_EQ(
      player->OpenFile(path, &events, base::TimeDelta::FromMilliseconds(100)),
      0);
  EXPECT_EQ(player->Seek(1000), -1);  // still opening
  ASSERT_TRUE(RunUntil([&] { return pictures.frames() > 0; }));
  // Makes sure that playback has not got near the target by itself; otherwise a position of 4000
  // would say nothing about the seek.
  ASSERT_LT(player->GetPosition(), 3000);
  const size_t before = events.events.size();
  ASSERT_EQ(player->Seek(4000), 0);
  // Looks only at events logged after `before`, so positions told ahead of the seek do not count.
  ASSERT_TRUE(RunUntil([&] {
    for (size_t i = before; i < events.events.size(); i++) {
      if (events.events[i].first == "position" &&
          events.events[i].second >= 4000)
        return true;
    }
    return false;
  }));
  // The player's own answer follows the seek too, unless the two seconds
  // left have already played out (a loaded machine can be that late): a
  // stopped player answers 0.
  const int64_t position = player->GetPosition();
  if (position != 0) {
    // 40 ms below the target is allowed, the length of one picture when 2 s hold 50 of them.
    EXPECT_GE(position, 3960);
  }
  ASSERT_TRUE(RunUntil([&] { return events.Count("ended") > 0; }));
  EXPECT_EQ(events.Count("ended"), 1);
  EXPECT_EQ(events.Count("error"), 0);
  player->RemoveVideoSink(&pictures);
}

TEST_F(VLCPlayerTest, FailedOpensAndTimeOuts) {
  auto player = std::make_unique<VLCPlayer>(false);
  EventLog events;
  // An empty path is refused by the call itself, before any event.
  EXPECT_EQ(player->OpenFile("", &events, base::TimeDelta()), -1);
  // A missing file (-1 as libVLC finds it missing) and an address that
  // never answers (-1 after the span), once; the player is closed and can
  // open again.
  for (const std::string& address :
       {VLCPlayer::FileAddress(dir_ + "/missing.mp4"),
        "udp://@127.0.0.1:" + std::to_string(FreeUdpPort())}) {
    EventLog told;
    const base::TimeTicks start = base::TimeTicks::Now();
    ASSERT_EQ(player->OpenUri(address, "", "", &told,
                              base::TimeDelta::FromMilliseconds(100),
                              base::TimeDelta(),
                              base::TimeDelta::FromMilliseconds(300)),
              0);
    ASSERT_TRUE(RunUntil([&] { return told.Count("opened") > 0; }));
    // Only the silent address has to use up the span. The missing file may fail sooner, so its
    // time is not checked.
    if (address.rfind("udp:", 0) == 0) {
      EXPECT_GE(base::TimeTicks::Now() - start,
                base::TimeDelta::FromMilliseconds(300));
    }
    EXPECT_EQ(told.Value("opened"), -1) << address;
    EXPECT_EQ(player->GetState(), kMediaPlayClosed);
    RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
    // The size of the whole log is compared, so a later "error" or "ended" would fail here as well
    // as a second "opened".
    EXPECT_EQ(told.events.size(), 1u) << address;
  }
}

// A file that cannot be played is told as a failed open without a time-out
// given; a special file or a playlist on disk is refused at once, nothing
// read from it and nothing fetched that it names.
TEST_F(VLCPlayerTest, FilesThatCannotPlayAreToldOrRefused) {
  std::string noise(65536, '\0');
  // The bytes follow a fixed formula, so a failing run can be repeated: at i = 3 it is (23757 + 1)
  // % 256 = 206.
  for (size_t i = 0; i < noise.size(); i++)
    noise[i] = static_cast<char>((i * 7919 + i / 3) % 256);
  std::ofstream(dir_ + "/noise.mp4", std::ios::binary) << noise;
  for (const char* name : {"missing.mp4", "noise.mp4"}) {
    SCOPED_TRACE(name);
    VLCPlayer player(false);
    EventLog told;
    // The open is accepted, because that these files cannot play comes out only once libVLC has
    // tried them. The failure then arrives as an event.
    ASSERT_EQ(player.OpenFile(dir_ + "/" + name, &told, base::TimeDelta()), 0);
    ASSERT_TRUE(RunUntil([&] { return told.Count("opened") > 0; },
                         base::TimeDelta::FromSeconds(30)));
    EXPECT_EQ(told.Value("opened"), -1);
    EXPECT_EQ(player.GetState(), kMediaPlayClosed);
  }

  // The server holds a segment that really plays, under the login the playlist carries, so a
  // player that followed the address would leave a trace in its counts.
  LoginHttpServer server(
      test::ReadWholeFile(
          Make("segment.ts", {"mpegts", "mpeg2video", -1, 320, 240, "mp2"})),
      "u", "p");
  std::ofstream(dir_ + "/list.m3u8")
      << test::PlaylistOfLoopbackSegment(server.port());
  // A file with a film's name but just an address as its content: the refusal has to come from
  // what is in it, not from its extension.
  std::ofstream(dir_ + "/bare.mp4")
      << "http://u:p@127.0.0.1:" << server.port() << "/segment.ts\n";
  // A link with a harmless name leads to a device without an end, and the pipe has no writer, so
  // simply opening it for reading would block. Both must be noticed before any reading.
  ASSERT_EQ(symlink("/dev/urandom", (dir_ + "/random.mp4").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ + "/pipe.mp4").c_str(), 0600), 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/folder.mp4"));
  for (const char* name :
       {"list.m3u8", "bare.mp4", "random.mp4", "pipe.mp4", "folder.mp4"}) {
    SCOPED_TRACE(name);
    VLCPlayer player(false);
    EventLog told;
    // Refused within the call, without the loop running, unlike the files above.
    EXPECT_EQ(player.OpenFile(dir_ + "/" + name, &told, base::TimeDelta()), -1);
    EXPECT_EQ(player.GetState(), kMediaPlayClosed);
  }
  // The sum is checked so that even a request without the login would count.
  EXPECT_EQ(server.served() + server.refused(), 0);
}

// A few kilobytes can name pictures of 8192 x 4320, whose decoding holds
// gigabytes: such a video is not played; its sound is, and pictures within
// the bound play (the format at the bound is accepted, see below; libVLC
// drops late pictures of that size on a busy machine).
TEST_F(VLCPlayerTest, PicturesBeyondThePixelBoundAreRefused) {
  // `opened` is the result expected: -1 when the refused video is all there is, 0 when sound
  // remains to be played.
  const struct {
    const char* name;
    int width, height;
    const char* audio;
    int opened;
    bool video;
  } kCases[] = {
      {"huge.mp4", 8192, 4320, nullptr, -1, false},
      {"huge_sound.mp4", 8192, 4320, "aac", 0, false},
      {"within.mp4", 1920, 1080, nullptr, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MediaSpec spec{"mp4", "libx264", -1, c.width, c.height, c.audio};
    // 10 pictures; the one played has 50, since libVLC drops pictures that
    // come late while its decoder starts.
    spec.seconds = c.video ? 2.0 : 0.4;
    const std::string path = Make(c.name, spec);
    VLCPlayer player(false);
    Pictures pictures;
    Sound sound;
    player.AddOrUpdateVideoSink(&pictures, VideoSinkWants());
    player.AddAudioSink(&sound);
    EventLog told;
    ASSERT_EQ(player.OpenFile(path, &told, base::TimeDelta()), 0);
    // Until the refusal, the end of the sound, or a picture.
    ASSERT_TRUE(RunUntil(
        [&] {
          // A failed open ends the wait at once. For the file with sound the wait goes on to its
          // end, so pictures or a video notice that came late would still be counted.
          return told.Count("opened") > 0 &&
                 (told.Value("opened") != 0 || told.Count("ended") > 0 ||
                  (c.video && pictures.frames() > 0));
        },
        base::TimeDelta::FromSeconds(60)));
    EXPECT_EQ(told.Value("opened"), c.opened);
    EXPECT_EQ(told.Count("video"), c.video ? 1 : 0);
    EXPECT_EQ(pictures.frames() > 0, c.video);
    if (c.video) {
      EXPECT_EQ(pictures.width(), c.width);
    }
    EXPECT_EQ(told.Count("audio"), c.audio ? 1 : 0);
    // Taken off before the sinks are destroyed, since the player outlives them in this scope.
    player.RemoveVideoSink(&pictures);
    player.RemoveAudioSink(&sound);
  }
}

TEST(VLCPlayerAddressTest, FilePathsBecomeEncodedFileAddresses) {
  struct Case {
    const char* path;
    const char* address;
  } cases[] = {
      {"/media/a.mp4", "file:///media/a.mp4"},
      {"D:\\media\\a.mp4", "file:///D:\\media\\a.mp4"},
      {"/m/a b#1?.mp4", "file:///m/a%20b%231%3F.mp4"},
      {"/m/100%.mp4", "file:///m/100%25.mp4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VLCPlayer::FileAddress(c.path), c.address) << c.path;
}

// The rate is brought into 16000 to 48000 and the channels into one or two: 96000 Hz with 6
// channels becomes 48000 with 2, and zeros rise to the lower limits. Values within the range, such
// as 44100, stay as they are.
TEST(VLCPlayerFormatTest, SoundIsForcedToSixteenBitWithinBounds) {
  struct Case {
    unsigned rate, channels, want_rate, want_channels;
  } cases[] = {
      {96000, 6, 48000, 2}, {8000, 1, 16000, 1}, {44100, 2, 44100, 2},
      {48000, 0, 48000, 1}, {0, 2, 16000, 2},
  };
  for (const Case& c : cases) {
    // Five characters, so the terminator remains after the four of the code are overwritten and
    // the result can be compared as a string.
    char format[5] = "f32l";
    unsigned rate = c.rate, channels = c.channels;
    VLCPlayer::NegotiateAudioFormat(format, &rate, &channels);
    EXPECT_STREQ(format, "S16N");
    EXPECT_EQ(rate, c.want_rate) << c.rate;
    EXPECT_EQ(channels, c.want_channels) << c.channels;
  }
}

// Chroma sides are rounded up, so 1279 x 719 gives planes of 640 x 360. A picture must keep to a
// limit on its sides and one on its area: 4096 x 2304 is 9437184 pixels and passes, one more row
// fails, and 16384 x 16 fails although it has just 262144.
TEST(VLCPlayerFormatTest, OnlyBoundedI420PicturesAreAccepted) {
  struct Case {
    const char* chroma;
    unsigned width, height;
    bool accepted;
    unsigned pitches[3], lines[3];
  } cases[] = {
      {"I420", 1279, 719, true, {1279, 640, 640}, {719, 360, 360}},
      {"i420", 320, 240, true, {320, 160, 160}, {240, 120, 120}},
      {"I420", 8192, 1, true, {8192, 4096, 4096}, {1, 1, 1}},
      {"I420", 4096, 2304, true, {4096, 2048, 2048}, {2304, 1152, 1152}},
      {"I420", 4096, 2305, false, {}, {}},
      {"I420", 8192, 4320, false, {}, {}},
      {"YV12", 320, 240, false, {}, {}},
      {"RV32", 320, 240, false, {}, {}},
      {"I422", 320, 240, false, {}, {}},
      {"I420", 16384, 16, false, {}, {}},
      {"I420", 16, 8193, false, {}, {}},
      {"I420", 0, 240, false, {}, {}},
  };
  for (const Case& c : cases) {
    // The sevens show whether anything was written: a refused format must leave both arrays as
    // they were.
    unsigned pitches[3] = {7, 7, 7}, lines[3] = {7, 7, 7};
    EXPECT_EQ(VLCPlayer::NegotiateVideoFormat(c.chroma, c.width, c.height,
                                              pitches, lines),
              c.accepted)
        << c.chroma << " " << c.width << "x" << c.height;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(pitches[i], c.accepted ? c.pitches[i] : 7u) << c.chroma;
      EXPECT_EQ(lines[i], c.accepted ? c.lines[i] : 7u) << c.chroma;
    }
  }
}

// The choice is made in a copy of this program, once with the plug-in beside
// it and once without: each copy runs ChosenInThisFolder below.
TEST(PlayerChoiceTest, VlcWhenThePluginIsBesideTheProgram) {
#ifndef BRV_VLC_PLUGIN_PATH
  FAIL() << "the vlc plug-in was not built (libvlc-dev missing)";
#else
  // The program's folder is found through /proc/self/exe, which names a
  // symbolic link's target: the copies are hard links, so they sit beside
  // the program in the build tree.
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe");
  // mkdtemp writes the chosen name into the string itself, so afterwards `pattern` is the folder's
  // path.
  std::string pattern = (self.parent_path() / "player_choice_XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::filesystem::path root = pattern;
  for (bool with_plugin : {true, false}) {
    const std::filesystem::path folder =
        root / (with_plugin ? "with" : "without");
    std::filesystem::create_directory(folder);
    // A hard link works only within one file system, another reason for the folder being next to
    // the program.
    std::filesystem::create_hard_link(self, folder / "program");
    if (with_plugin)
      std::filesystem::create_symlink(BRV_VLC_PLUGIN_PATH, folder / "vlc.so");
    // The variable tells the copy which player to expect. A process of its own is needed because
    // the plug-in is looked for beside the running program.
    const std::string command =
        std::string("BRV_EXPECT_PLAYER=") + (with_plugin ? "vlc" : "ffmpeg") +
        " " + (folder / "program").string() +
        " --gtest_filter=PlayerChoiceTest.DISABLED_ChosenInThisFolder"
        " --gtest_also_run_disabled_tests > " +
        (folder / "output").string() + " 2>&1";
    // The copy exits with 0 when its test passes; its output goes to a file that is read next.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // A filter that matched nothing would pass too.
    std::ifstream output(folder / "output");
    const std::string text((std::istreambuf_iterator<char>(output)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(
        text.find("[       OK ] PlayerChoiceTest.DISABLED_ChosenInThisFolder"),
        std::string::npos)
        << text;
  }
  std::filesystem::remove_all(root);
#endif
}

// Disabled so that an ordinary run leaves it out: it needs the variable and the folder that the
// test above prepares.
TEST(PlayerChoiceTest, DISABLED_ChosenInThisFolder) {
  const char* expect = std::getenv("BRV_EXPECT_PLAYER");
  ASSERT_TRUE(expect);
  base::MessageLoop loop;
  jrtc::TestMediaLibrary library;
  // Loading must succeed exactly when the plug-in was linked into the folder, so a copy without it
  // also shows that none is picked up from elsewhere.
  EXPECT_EQ(LoadVLCPlugin(), std::string(expect) == "vlc");
  EXPECT_EQ(IsVLCAvailable(), std::string(expect) == "vlc");
  std::unique_ptr<MediaPlayInterface> player = CreateMediaPlayer(false);
  // The concrete type tells which player was chosen, as both come back through the same interface.
  if (std::string(expect) == "vlc")
    EXPECT_TRUE(dynamic_cast<VLCPlayer*>(player.get()));
  else
    EXPECT_TRUE(dynamic_cast<FFMpegPlayer*>(player.get()));
  // A VLC player without the plug-in opens nothing.
  VLCPlayer vlc(false);
  EventLog events;
  // Unloaded while `player` still exists, so a VLC player that has opened nothing is destroyed
  // below with the plug-in already gone.
  UnloadVLCPlugin();
  EXPECT_FALSE(IsVLCAvailable());
  EXPECT_EQ(vlc.OpenFile("/none.mp4", &events, base::TimeDelta()), -1);
  EXPECT_EQ(vlc.GetState(), kMediaPlayClosed);
  player.reset();
}

}  // namespace
}  // namespace vv::vlc_player_test
