// What the FFmpeg player reads from its playback core, as anything the core
// could tell: the core plays a real file, and between it and the player the
// open event carries the input's values (result, sound and its format,
// picture size and rotation), more events follow it (another open, errors,
// ends, positions), and the pictures come cut to other sizes or in the
// other row order. The player is then paused, sought and resumed, or not.
//
// Always: the open is told once, first, and nothing but it after a failed
// one, nor anything after an error; the state is one of the player's; the
// formats the player tells stay within the picture bound and name a sound
// format only within the sound bounds; every picture a sink gets is within the
// bound, and every block of sound as long as its format says; nothing reaches a
// sink after the player is gone. Then, with the core's own events, a new player
// plays the file at its size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/tests/support/run_until.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/bounded_picture_sink.h"
#include "core/vv/media_player/tests/support/core_event_rewriter.h"
#include "core/vv/video/video_frame.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int kMinSampleRate = vv::kFFMpegPlayerMinSampleRate;
constexpr int kMaxSampleRate = vv::kFFMpegPlayerMaxSampleRate;
constexpr int kMaxChannels = vv::kFFMpegPlayerMaxChannels;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "ffmpeg_host_events_fuzzer: %s\n", what);
    abort();
  }
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Small values most of the time, any now and then.
  int Number() {
    const uint8_t kind = Byte();
    const int32_t raw = static_cast<int32_t>(
        static_cast<uint32_t>(Byte()) | static_cast<uint32_t>(Byte()) << 8 |
        static_cast<uint32_t>(Byte()) << 16 |
        static_cast<uint32_t>(Byte()) << 24);
    switch (kind % 4) {
      case 0:
        return kind / 4;
      case 1:
        return static_cast<int16_t>(raw);
      default:
        return raw;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Events : public vv::MediaPlayInterface::Observer {
 public:
  void OnOpened(uint16_t, int32_t result) override {
    Check(names.empty(), "the open told twice or late");
    names.push_back("opened");
    opened_result = result;
  }
  void OnError(uint16_t, int32_t) override { Add("error"); }
  void OnVideoAvailable(uint16_t) override { Add("video"); }
  void OnAudioAvailable(uint16_t) override { Add("audio"); }
  void OnDurationChanged(uint16_t, int64_t) override { Add("duration"); }
  void OnPositionChanged(uint16_t, int64_t) override { Add("position"); }
  void OnEnded(uint16_t) override { Add("ended"); }

  bool Has(const std::string& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::vector<std::string> names;
  int32_t opened_result = 1;

 private:
  void Add(const char* name) {
    Check(!names.empty(), "an event before the open");
    Check(opened_result == 0, "an event after a failed open");
    Check(!Has("error"), "an event after an error");
    names.push_back(name);
  }
};

class Sound : public vv::AudioSinkInterface {
 public:
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int) override {
    Check(samples && frames > 0 && sample_rate >= kMinSampleRate &&
              sample_rate <= kMaxSampleRate && channels > 0 &&
              channels <= kMaxChannels,
          "a sound block beyond the bounds");
    // The block is read whole, as a sink would.
    volatile int16_t last = samples[frames * channels - 1];
    (void)last;
    std::lock_guard<std::mutex> hold(lock_);
    Check(!closed_, "sound after the player");
  }
  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }

 private:
  std::mutex lock_;
  bool closed_ = false;
};

// A short file of 320 x 240 pictures and a tone, made once.
struct HonestFile {
  HonestFile() {
    char made[] = "/tmp/ffmpeg_host_events_fuzzer_XXXXXX";
    const int fd = mkstemp(made);
    Check(fd >= 0, "no temporary file");
    close(fd);
    path = made;
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
    spec.seconds = 1;
    Check(vv::test::MakeMediaFile(path, spec).empty(), "no honest file");
    // Read through the descriptor from now on: nothing is left behind, however
    // the run ends.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd_ >= 0, "the honest file cannot be read");
    unlink(path.c_str());
    path = "/proc/self/fd/" + std::to_string(fd_);
  }
  std::string path;

 private:
  int fd_ = -1;
};

vv::test::CoreScript ReadScript(Reader& in) {
  vv::test::CoreScript script;
  const uint8_t choice = in.Byte();
  script.rewrite_open = choice & 1;
  script.flip = choice & 2;
  if (script.rewrite_open) {
    script.open.result = in.Byte() % 4 == 0 ? -in.Number() : 0;
    script.open.has_audio = in.Byte() & 1;
    script.open.channels = in.Number();
    script.open.sample_rate = in.Number();
    script.open.has_video = in.Byte() & 1;
    script.open.width = in.Number();
    script.open.height = in.Number();
    script.open.rotation = in.Number();
  }
  for (size_t n = in.Byte() % 4; n > 0; n--) {
    const auto event = static_cast<vv::test::CoreEvent>(in.Byte() % 4);
    script.after_open.push_back({event, in.Number()});
  }
  script.width_share = in.Byte();
  script.height_share = in.Byte();
  if (choice & 4)
    script.width_share = script.height_share = 255;
  return script;
}

struct Played {
  std::unique_ptr<vv::FFMpegPlayer> player;
  Events events;
  vv::test::BoundedPictureSink pictures{Check};
  Sound sound;
};

void Open(Played* played, const std::string& path) {
  played->player = std::make_unique<vv::FFMpegPlayer>(false);
  played->player->AddOrUpdateVideoSink(&played->pictures, {});
  played->player->AddAudioSink(&played->sound);
  Check(played->player->OpenFile(path, &played->events,
                                 base::TimeDelta::FromMilliseconds(100)) == 0,
        "the open refused at once");
  Check(base::test::RunUntil([&] { return !played->events.names.empty(); },
                             base::TimeDelta::FromSeconds(10)),
        "the open not told");
}

void Close(Played* played) {
  played->player.reset();
  played->pictures.Close();
  played->sound.Close();
  base::RunLoop().RunUntilIdle();
}

void CheckFormats(vv::FFMpegPlayer& player) {
  const int32_t state = player.GetState();
  Check(state >= vv::kMediaPlayClosed && state <= vv::kMediaPlaySuspended,
        "a state the player does not have");
  for (const vv::VideoFormat& format : player.GetFormats()) {
    Check(format.width >= 0 && format.height >= 0 &&
              format.width <= vv::kFFPlayMaxPictureSide &&
              format.height <= vv::kFFPlayMaxPictureSide,
          "a picture format beyond the bound");
  }
  const vv::AudioFormat sound = player.GetFormat();
  Check((sound.sample_rate == 0 && sound.channels == 0) ||
            (sound.sample_rate >= kMinSampleRate &&
             sound.sample_rate <= kMaxSampleRate && sound.channels > 0 &&
             sound.channels <= kMaxChannels),
        "a sound format beyond the bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = [] {
    auto* made = new base::MessageLoop;
    vv::InitFFmpegPlayer();
    av_log_set_level(AV_LOG_QUIET);
    return made;
  }();
  (void)loop;
  static jrtc::TestMediaLibrary* library = new jrtc::TestMediaLibrary;
  (void)library;
  static const HonestFile honest;

  Reader in(data, size);
  const vv::test::CoreScript script = ReadScript(in);
  const uint8_t after = in.Byte();
  {
    vv::test::CoreEventRewriter rewriter(script);
    Played played;
    Open(&played, honest.path);
    if (played.events.opened_result == 0) {
      base::test::RunUntil([&] { return played.pictures.frames() > 2; },
                           base::TimeDelta::FromMilliseconds(300));
      CheckFormats(*played.player);
      if (after & 1) {
        played.player->Pause(true);
        played.player->Seek(played.player->GetDuration() / 2);
        played.player->Pause(false);
        played.player->GetPosition();
      }
      if (after & 2)
        played.player->SetVolume((after >> 2) / 32.0);
    } else {
      Check(played.player->GetState() == vv::kMediaPlayClosed,
            "a failed open left the player open");
    }
    // Whatever the core told after the open arrives.
    base::test::RunUntil([] { return false; },
                         base::TimeDelta::FromMilliseconds(30));
    CheckFormats(*played.player);
    Close(&played);
  }

  // The core's own events again.
  Played played;
  Open(&played, honest.path);
  Check(played.events.opened_result == 0, "the honest file did not open");
  Check(base::test::RunUntil(
            [&] {
              return played.events.Has("video") && played.events.Has("audio") &&
                     played.pictures.frames() > 0;
            },
            base::TimeDelta::FromSeconds(5)),
        "the honest file did not play");
  Check(played.pictures.width() == 320, "the honest pictures' size is wrong");
  Close(&played);
  return 0;
}
