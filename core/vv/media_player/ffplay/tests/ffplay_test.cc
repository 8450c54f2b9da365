#include "core/vv/media_player/ffplay/ffplay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/vv/media_player/ffplay/ffplay_internal.h"
#include "core/vv/media_player/ffplay/tests/support/test_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

namespace vv {
namespace {

using test::MediaSpec;
using test::Picture;
using test::TestPlayback;

// The host's sound device: pulls 10 ms every 10 ms, as a sound card would.
class SoundPuller {
 public:
  SoundPuller(FFPlayState* state, int channels, int rate)
      : state_(state), block_bytes_(rate * channels * 2 / 100) {
    thread_ = std::thread([this] {
      std::vector<uint8_t> block(static_cast<size_t>(block_bytes_));
      while (!stop_) {
        FFPlayAudioCallback(state_, block.data(), block_bytes_);
        {
          std::lock_guard<std::mutex> hold(lock_);
          const auto* s = reinterpret_cast<const int16_t*>(block.data());
          samples_.insert(samples_.end(), s, s + block_bytes_ / 2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~SoundPuller() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }
  std::vector<int16_t> samples() {
    std::lock_guard<std::mutex> hold(lock_);
    return samples_;
  }

 private:
  FFPlayState* state_;
  int block_bytes_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<int16_t> samples_;
  std::thread thread_;
};

// The first channel of interleaved samples, from the first loud sample on.
std::vector<int16_t> FirstChannelFromSound(const std::vector<int16_t>& all,
                                           int channels) {
  std::vector<int16_t> out;
  size_t i = 0;
  while (i < all.size() && std::abs(all[i]) < 1000)
    i++;
  for (i -= i % static_cast<size_t>(channels); i < all.size();
       i += static_cast<size_t>(channels))
    out.push_back(all[i]);
  return out;
}

// Closes the playback when a failed assertion leaves the test early, before
// the events it reports to go away.
class ClosingGuard {
 public:
  explicit ClosingGuard(FFPlayState* state) : state_(state) {}
  ~ClosingGuard() { Close(); }
  int Close() {
    FFPlayState* state = state_;
    state_ = nullptr;
    return FFPlayClose(state);
  }

 private:
  FFPlayState* state_;
};

class FFPlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::InstallTestHost();
    // The encoders that make the files talk a lot at the default level.
    av_log_set_level(getenv("FFPLAY_TEST_LOG") ? AV_LOG_VERBOSE : AV_LOG_ERROR);
  }

  void SetUp() override {
    char pattern[] = "/tmp/ffplay_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Make(const std::string& name, const MediaSpec& spec) {
    std::string path = dir_ + "/" + name;
    std::string error = test::MakeMediaFile(path, spec);
    EXPECT_EQ(error, "") << name;
    return path;
  }

  std::string dir_;
};

void ExpectColour(const Picture& p, const test::Rgb& want, const char* name) {
  EXPECT_NEAR(p.centre.r, want.r, 20) << name;
  EXPECT_NEAR(p.centre.g, want.g, 20) << name;
  EXPECT_NEAR(p.centre.b, want.b, 20) << name;
}

TEST_F(FFPlayTest, PlaysFilesOfEachKindToTheirEnd) {
  struct Case {
    const char* name;
    MediaSpec spec;
    bool packed;
  } cases[] = {
      {"h264_aac.mp4", {"mp4", "libx264", -1, 320, 240, "aac"}, false},
      {"mpeg4_mp3.avi", {"avi", "mpeg4", -1, 320, 240, "libmp3lame"}, false},
      {"vp8_opus.webm", {"webm", "libvpx", -1, 320, 240, "libopus"}, false},
      {"mjpeg.avi",
       {"avi", "mjpeg", AV_PIX_FMT_YUVJ420P, 320, 240, "aac"},
       true},
      {"rgb24_png.mov",
       {"mov", "png", AV_PIX_FMT_RGB24, 320, 240, "aac"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Make(c.name, c.spec);
    ASSERT_FALSE(HasFailure());
    TestPlayback events;
    // Positions are reported only while packets are read, and a machine
    // with many cores has the decoders' frame threads take the whole short
    // file well before any interval has passed: every read reports here.
    FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 0);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
    TestPlayback::Opened opened = events.opened();
    ASSERT_EQ(opened.result, 0);
    EXPECT_EQ(opened.has_video, 1);
    EXPECT_EQ(opened.width, 320);
    EXPECT_EQ(opened.height, 240);
    EXPECT_EQ(opened.has_audio, 1);
    EXPECT_EQ(opened.channels, 2);
    EXPECT_EQ(opened.sample_rate, 48000);
    EXPECT_NEAR(static_cast<double>(FFPlayGetDuration(state)), 2000, 40);

    SoundPuller sound(state, opened.channels, opened.sample_rate);
    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return !e.pictures().empty(); }));
    Picture first = events.pictures()[0];
    EXPECT_EQ(first.packed, c.packed);
    EXPECT_EQ(first.width, 320);
    ExpectColour(first, c.spec.colour, c.name);

    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return e.ended_count() > 0; }));
    sound.Stop();
    std::vector<int16_t> tone = FirstChannelFromSound(sound.samples(), 2);
    ASSERT_GE(tone.size(), 4096u);
    EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048, 48000), 440,
                24);
    EXPECT_EQ(events.opened_count(), 1);
    EXPECT_TRUE(events.errors().empty());
    EXPECT_FALSE(events.positions().empty());
    EXPECT_EQ(guard.Close(), 0);
    EXPECT_EQ(events.ended_count(), 1);
  }
}

// Planar pictures are lent, not copied: the decoder's pictures the host
// keeps hold their pixels after the playback is closed and freed (the
// address sanitizer sees a read of freed memory), until the host gives them
// back; the decoder goes on with pictures of its own meanwhile.
TEST_F(FFPlayTest, LentPicturesOutliveTheirPlayback) {
  struct Case {
    const char* name;
    MediaSpec spec;
  } cases[] = {
      {"h264_aac.mp4", {"mp4", "libx264", -1, 320, 240, "aac"}},
      {"vp8_opus.webm", {"webm", "libvpx", -1, 320, 240, "libopus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Make(c.name, c.spec);
    ASSERT_FALSE(HasFailure());
    TestPlayback events;
    FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    const size_t wanted = TestPlayback::kKeptLent + 3;
    ASSERT_TRUE(events.WaitFor(
        [&](TestPlayback& e) { return e.pictures().size() >= wanted; }));
    for (const Picture& picture : events.pictures()) {
      EXPECT_TRUE(picture.lent);
      EXPECT_FALSE(picture.packed);
    }
    EXPECT_EQ(guard.Close(), 0);
    const std::vector<test::Rgb> kept = events.KeptLentCentres();
    ASSERT_EQ(TestPlayback::kKeptLent, kept.size());
    for (const test::Rgb& centre : kept) {
      EXPECT_NEAR(centre.r, c.spec.colour.r, 20);
      EXPECT_NEAR(centre.g, c.spec.colour.g, 20);
      EXPECT_NEAR(centre.b, c.spec.colour.b, 20);
    }
    events.ReleaseKeptLent();
    EXPECT_TRUE(events.KeptLentCentres().empty());
  }
}

TEST_F(FFPlayTest, OversizedPicturesAreNotDeliveredButSoundIs) {
  std::string path =
      Make("wide.mov", {"mov", "png", AV_PIX_FMT_RGB24, 16384, 16, "aac"});
  TestPlayback events;
  FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
  ASSERT_EQ(events.opened().result, 0);
  SoundPuller sound(state, 2, 48000);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.ended_count() > 0; }));
  sound.Stop();
  EXPECT_TRUE(events.pictures().empty());
  std::vector<int16_t> tone = FirstChannelFromSound(sound.samples(), 2);
  ASSERT_GE(tone.size(), 4096u);
  EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048, 48000), 440,
              24);
  guard.Close();
}

TEST_F(FFPlayTest, InputsThatCannotBeOpenedReportOnceWithoutPictures) {
  std::string good = Make("good.mp4", {"mp4", "libx264", -1, 320, 240, "aac"});
  std::string truncated = dir_ + "/truncated.mp4";
  std::filesystem::copy_file(good, truncated);
  std::filesystem::resize_file(truncated, std::filesystem::file_size(good) / 2);
  std::string text = dir_ + "/notes.txt";
  std::ofstream(text) << "these are not pictures\n";
  const std::string locations[] = {dir_ + "/missing.mp4", truncated, text, ""};
  for (const std::string& location : locations) {
    SCOPED_TRACE(location);
    TestPlayback events;
    FFPlayState* state = FFPlayOpen(location.c_str(), &events, 0, 1000);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
    FFPlayStop(state);
    EXPECT_LT(events.opened().result, 0);
    EXPECT_EQ(events.opened_count(), 1);
    EXPECT_TRUE(events.pictures().empty());
    EXPECT_EQ(events.ended_count(), 0);
    EXPECT_EQ(FFPlayGetDuration(state), 0);
    EXPECT_EQ(FFPlaySeek(state, 1000), -1);
    guard.Close();
  }
}

TEST_F(FFPlayTest, SeekPauseAndVolume) {
  std::string path = Make("a.mp4", {"mp4", "libx264", -1, 320, 240, "aac"});
  TestPlayback events;
  FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 100);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return !e.pictures().empty(); }));
  SoundPuller sound(state, 2, 48000);

  // Pause holds the position and the pictures.
  FFPlayPause(state);
  FFPlayPause(state);  // no change
  size_t shown = events.pictures().size();
  int64_t held = FFPlayGetPosition(state);
  ASSERT_TRUE(events.WaitFor([](TestPlayback&) { return false; },
                             std::chrono::milliseconds(300)) == false);
  EXPECT_EQ(FFPlayGetPosition(state), held);
  EXPECT_LE(events.pictures().size(), shown + 1);

  FFPlayResume(state);
  EXPECT_EQ(FFPlaySeek(state, 1000), 0);
  ASSERT_TRUE(events.WaitFor([](TestPlayback& e) {
    return !e.positions().empty() && e.positions().back() >= 1000;
  }));
  // The player's own answer follows. The first report after the seek is the
  // seek's target itself; once the sound from there is taken, the answer is
  // the sound clock less what the device still holds, a little under the
  // target and so, in whole seconds, 0 for a moment: it is asked again at
  // each of the player's reports.
  EXPECT_TRUE(events.WaitFor(
      [&](TestPlayback&) { return FFPlayGetPosition(state) >= 1000; }));
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.ended_count() > 0; }));
  // A seek after the end plays on and re-arms the end.
  EXPECT_EQ(FFPlaySeek(state, -5000), 0);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.ended_count() > 1; }));
  sound.Stop();

  EXPECT_EQ(FFPlaySetVolume(state, 0.5), 0);
  EXPECT_EQ(FFPlaySetVolume(state, 2.0), 0);
  EXPECT_EQ(FFPlaySetVolume(nullptr, 0.5), -1);
  EXPECT_EQ(guard.Close(), 0);
}

TEST_F(FFPlayTest, HalfVolumeHalvesEachSample) {
  std::string path = Make("v.mp4", {"mp4", nullptr, -1, 0, 0, "aac"});
  TestPlayback events;
  FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
  ASSERT_EQ(events.opened().result, 0);
  EXPECT_EQ(events.opened().has_video, 0);
  FFPlaySetVolume(state, 0.5);
  SoundPuller sound(state, 2, 48000);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.ended_count() > 0; }));
  sound.Stop();
  std::vector<int16_t> tone = FirstChannelFromSound(sound.samples(), 2);
  ASSERT_GE(tone.size(), 8192u);
  // The source is at -9 dB RMS (amplitude 0.5); half volume takes 6 dB off.
  EXPECT_NEAR(test::LevelDb(tone.data() + 2048, 4096), -9.03 - 6.02, 1.0);
  guard.Close();
}

TEST_F(FFPlayTest, StopAndCloseInEveryState) {
  std::string path = Make("s.mp4", {"mp4", "libx264", -1, 320, 240, "aac"});
  enum Moment { kOpening, kPlaying, kPaused, kEnded };
  for (Moment moment : {kOpening, kPlaying, kPaused, kEnded}) {
    SCOPED_TRACE(moment);
    TestPlayback events;
    FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    if (moment != kOpening) {
      ASSERT_TRUE(events.WaitFor(
          [](TestPlayback& e) { return !e.pictures().empty(); }));
    }
    if (moment == kPaused)
      FFPlayPause(state);
    if (moment == kEnded) {
      // The end needs the sound taken, as a sound device does.
      SoundPuller sound(state, 2, 48000);
      ASSERT_TRUE(
          events.WaitFor([](TestPlayback& e) { return e.ended_count() > 0; }));
    }
    EXPECT_EQ(FFPlayStop(state), 0);
    size_t pictures = events.pictures().size();
    // After the stop a pull is silence and nothing more is delivered.
    std::vector<uint8_t> block(1920, 0x55);
    FFPlayAudioCallback(state, block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(block, std::vector<uint8_t>(1920, 0));
    EXPECT_EQ(guard.Close(), 0);
    EXPECT_EQ(events.pictures().size(), pictures);
  }
  // Closing without a stop stops first.
  TestPlayback events;
  FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return !e.pictures().empty(); }));
  EXPECT_EQ(guard.Close(), 0);
  EXPECT_EQ(FFPlayStop(nullptr), 0);
  EXPECT_EQ(FFPlayClose(nullptr), 0);
  EXPECT_EQ(FFPlayPause(nullptr), -1);
}

TEST_F(FFPlayTest, LocationsBeginningWithADashAreInputs) {
  // A file named like an option is opened as a file, never read as one.
  std::string path = Make("-an", {"mp4", "libx264", -1, 320, 240, "aac"});
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  TestPlayback events;
  FFPlayState* state = FFPlayOpen("-an", &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
  EXPECT_EQ(events.opened().result, 0);
  EXPECT_EQ(events.opened().has_audio, 1);
  guard.Close();
  ASSERT_EQ(chdir("/"), 0);
}

// Between pictures the render thread sleeps until the next one is due: it
// never asks for a sleep of no time, which would spin on the clock.
TEST_F(FFPlayTest, RenderThreadSleepsBetweenPictures) {
  std::string path = Make("paced.mp4", {"mp4", "libx264", -1, 320, 240, "aac"});
  const int64_t zero_delays = test::ZeroDelayCount();
  TestPlayback events;
  FFPlayState* state = FFPlayOpen(path.c_str(), &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
  ASSERT_EQ(events.opened().result, 0);
  SoundPuller sound(state, 2, 48000);
  ASSERT_TRUE(events.WaitFor(
      [](TestPlayback& e) { return e.pictures().size() >= 25; }));
  // The host's sound thread ends before the playback is freed.
  sound.Stop();
  guard.Close();
  EXPECT_EQ(test::ZeroDelayCount(), zero_delays);
}

// An option that does not parse fails the one open that carried it, once,
// and the process goes on: the same file then opens with its options.
TEST_F(FFPlayTest, OptionsThatDoNotParseFailOnlyTheirOpen) {
  std::string path = Make("good.mp4", {"mp4", "libx264", -1, 320, 240, "aac"});
  char program[] = "", end[] = "--";
  {
    // Refused while parsing: no state, and nothing reaches the host.
    char volume[] = "-volume", loud[] = "loud";
    char* argv[] = {program, volume, loud, end, path.data()};
    TestPlayback events;
    EXPECT_EQ(FFPlayOpenArguments(5, argv, &events, 0, 1000), nullptr);
    EXPECT_EQ(events.opened_count(), 0);
    EXPECT_TRUE(events.errors().empty());
  }
  {
    // A codec option whose stream specifier is malformed is found out when
    // the streams are known: the open reports it.
    char threads[] = "-threads:zz", two[] = "2";
    char* argv[] = {program, threads, two, end, path.data()};
    TestPlayback events;
    FFPlayState* state = FFPlayOpenArguments(5, argv, &events, 0, 1000);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
    FFPlayStop(state);
    EXPECT_EQ(events.opened().result, AVERROR(EINVAL));
    EXPECT_EQ(events.opened_count(), 1);
    EXPECT_TRUE(events.errors().empty());
    EXPECT_TRUE(events.pictures().empty());
    guard.Close();
  }
  char an[] = "-an";
  char* argv[] = {program, an, end, path.data()};
  TestPlayback events;
  FFPlayState* state = FFPlayOpenArguments(4, argv, &events, 0, 1000);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  ASSERT_TRUE(
      events.WaitFor([](TestPlayback& e) { return !e.pictures().empty(); }));
  EXPECT_EQ(events.opened().result, 0);
  EXPECT_EQ(events.opened().has_audio, 0);
  EXPECT_EQ(events.opened().has_video, 1);
  guard.Close();
}

// A free loopback UDP port: bound once and released for the stream.
int FreeUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST_F(FFPlayTest, LiveUdpStreamPlaysWithoutEndOrPositions) {
  int port = FreeUdpPort();
  std::string location = "udp://127.0.0.1:" + std::to_string(port);
  TestPlayback events;
  // A small probe lets a live input open within a fraction of a second.
  FFPlayState* state = FFPlayOpen(location.c_str(), &events, 32768, 100);
  ClosingGuard guard(state);
  ASSERT_TRUE(state);
  MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
  spec.seconds = 3;
  spec.paced = true;
  std::string sent;
  std::thread sender(
      [&] { sent = test::MakeMediaFile(location + "?pkt_size=1316", spec); });
  bool opened =
      events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; });
  std::unique_ptr<SoundPuller> sound;
  if (opened && events.opened().result == 0)
    sound = std::make_unique<SoundPuller>(state, events.opened().channels,
                                          events.opened().sample_rate);
  bool pictured =
      events.WaitFor([](TestPlayback& e) { return !e.pictures().empty(); });
  sender.join();
  EXPECT_EQ(sent, "");
  ASSERT_TRUE(opened);
  ASSERT_EQ(events.opened().result, 0);
  ASSERT_TRUE(pictured);
  ExpectColour(events.pictures()[0], spec.colour, "udp");
  if (sound)
    sound->Stop();
  FFPlayStop(state);
  EXPECT_EQ(events.ended_count(), 0);
  EXPECT_TRUE(events.positions().empty());
  ASSERT_TRUE(sound);
  std::vector<int16_t> tone =
      FirstChannelFromSound(sound->samples(), events.opened().channels);
  ASSERT_GE(tone.size(), 4096u);
  EXPECT_NEAR(test::DominantFrequency(tone.data() + 1024, 2048,
                                      events.opened().sample_rate),
              440, 24);
  guard.Close();
}

// A WAV header may name any rate up to INT_MAX: one whose second of sound
// an int cannot count is refused as a rate, not multiplied past the range
// (the sanitizers watch); a plain rate still plays.
TEST_F(FFPlayTest, ASampleRateBeyondCountingIsRefused) {
  const auto wav = [this](const char* name, uint32_t rate) {
    auto u32 = [](std::string* out, uint32_t v) {
      for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [](std::string* out, uint16_t v) {
      out->push_back(static_cast<char>(v));
      out->push_back(static_cast<char>(v >> 8));
    };
    const std::string samples(48000 * 4, '\0');
    std::string bytes = "RIFF";
    u32(&bytes, static_cast<uint32_t>(36 + samples.size()));
    bytes += "WAVEfmt ";
    u32(&bytes, 16);
    u16(&bytes, 1);  // PCM
    u16(&bytes, 2);  // channels
    u32(&bytes, rate);
    u32(&bytes, rate * 4);
    u16(&bytes, 4);
    u16(&bytes, 16);
    bytes += "data";
    u32(&bytes, static_cast<uint32_t>(samples.size()));
    bytes += samples;
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  const struct {
    std::string path;
    bool plays;
  } kCases[] = {
      {wav("huge.wav", 0x7FFFFFFF), false},
      {wav("just_too_large.wav", 0x20000000), false},
      {wav("plain.wav", 48000), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    TestPlayback events;
    FFPlayState* state = FFPlayOpen(c.path.c_str(), &events, 0, 1000);
    ClosingGuard guard(state);
    ASSERT_TRUE(state);
    ASSERT_TRUE(
        events.WaitFor([](TestPlayback& e) { return e.opened_count() > 0; }));
    EXPECT_EQ(events.opened().result == 0 && events.opened().has_audio != 0,
              c.plays);
    guard.Close();
  }
}

TEST(FFPlayNoHostTest, OpenWithoutHostLocksFails) {
  FFPlayOperations none{};
  FFPlaySetOperations(&none);
  EXPECT_EQ(FFPlayOpen("x.mp4", nullptr, 0, 1000), nullptr);
  test::InstallTestHost();
}

}  // namespace
}  // namespace vv
