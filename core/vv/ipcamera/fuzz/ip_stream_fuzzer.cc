// A network stream over the FFmpeg player, opened with a login from a
// server on loopback that answers with anything at all: the first byte's
// bit 0 wraps the rest in an HTTP answer of its length (else the rest is
// the whole answer, head and all), bit 1 adds a picture and a sound sink
// before the open (else after it), bit 2 pauses, seeks and resumes once it
// plays; byte 1 sizes the pieces the answer is written in. It runs in a
// network namespace of its own, where only loopback exists.
//
// Always: the open is told once, first, within its time-out, and nothing
// follows a failed open; every event names the stream; the state is one of
// the player's, and closed after a failed open; no picture a sink gets is
// beyond the player's bound, and the formats the stream tells are within it
// too; the password reaches no log line; closing ends every event and picture.
// Then a new stream of an honest answer opens, tells its picture and sound, and
// gives pictures of the sent size.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/tests/support/run_until.h"
#include "core/kit/net/tests/support/own_network.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/ipcamera/ip_stream_interface.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/bounded_picture_sink.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "plugins/onvif/tests/support/scripted_socket_camera.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr char kUser[] = "viewer";
constexpr char kPassword[] = "Stream-Secret-5";
const base::TimeDelta kOpenTimeout = base::TimeDelta::FromSeconds(3);

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "ip_stream_fuzzer: %s\n", what);
    abort();
  }
}

// FFmpeg's lines, as the player's filter leaves them.
std::mutex g_log_lock;
bool g_password_logged = false;

void KeepLogLine(int, const char* line) {
  if (std::string(line).find(kPassword) == std::string::npos)
    return;
  std::lock_guard<std::mutex> hold(g_log_lock);
  g_password_logged = true;
}

class Events : public vv::IPStreamInterface::Observer {
 public:
  explicit Events(uint16_t id) : id_(id) {}
  void OnOpened(uint16_t id, int32_t result) override {
    Check(names.empty(), "the open told twice or late");
    Add(id, "opened");
    opened_result = result;
  }
  void OnError(uint16_t id, int32_t) override { Add(id, "error"); }
  void OnVideoAvailable(uint16_t id) override { Add(id, "video"); }
  void OnAudioAvailable(uint16_t id) override { Add(id, "audio"); }
  void OnEnded(uint16_t id) override { Add(id, "ended"); }

  bool Has(const std::string& name) const {
    for (const std::string& n : names) {
      if (n == name)
        return true;
    }
    return false;
  }

  std::vector<std::string> names;
  int32_t opened_result = 1;

 private:
  void Add(uint16_t id, const char* name) {
    Check(id == id_, "an event naming another stream");
    Check(!names.empty() || std::string(name) == "opened",
          "an event before the open");
    Check(names.empty() || opened_result == 0 || std::string(name) == "opened",
          "an event after a failed open");
    names.push_back(name);
  }
  const uint16_t id_;
};

class Sound : public vv::AudioSinkInterface {
 public:
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int) override {
    Check(samples && frames > 0 && sample_rate > 0 && channels > 0,
          "a sound block without a format");
    // The block is read whole, as a sink would.
    volatile int16_t last = samples[frames * channels - 1];
    (void)last;
    std::lock_guard<std::mutex> hold(lock_);
    Check(!closed_, "sound after the close");
    blocks_++;
  }
  int blocks() {
    std::lock_guard<std::mutex> hold(lock_);
    return blocks_;
  }
  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }

 private:
  std::mutex lock_;
  int blocks_ = 0;
  bool closed_ = false;
};

std::string HttpAnswer(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A short stream of 320 x 240 pictures and a tone, made once.
const std::string& HonestStream() {
  static const std::string* stream = [] {
    char path[] = "/tmp/ip_stream_fuzzer_XXXXXX";
    const int fd = mkstemp(path);
    Check(fd >= 0, "no temporary file");
    close(fd);
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
    spec.seconds = 1;
    Check(vv::test::MakeMediaFile(path, spec).empty(), "no honest stream");
    std::ifstream file(path, std::ios::binary);
    auto* made = new std::string(std::istreambuf_iterator<char>(file), {});
    unlink(path);
    return made;
  }();
  return *stream;
}

struct Played {
  std::unique_ptr<vv::IPStreamInterface> stream;
  std::unique_ptr<Events> events;
  vv::test::BoundedPictureSink pictures{Check};
  Sound sound;
};

void Open(Played* played,
          onvif::test::ScriptedSocketCamera* server,
          bool sinks_first) {
  played->stream = vv::CreateIPStream(false);
  played->events = std::make_unique<Events>(played->stream->GetId());
  if (sinks_first) {
    played->stream->AddOrUpdateVideoSink(&played->pictures, {});
    played->stream->AddAudioSink(&played->sound);
  }
  const std::string address =
      "http://127.0.0.1:" + std::to_string(server->http_port()) + "/live.ts";
  Check(played->stream->Open(address, kUser, kPassword, played->events.get(),
                             base::TimeDelta(), base::TimeDelta::FromSeconds(1),
                             kOpenTimeout) == 0,
        "the open refused at once");
  Check(base::test::RunUntil([&] { return !played->events->names.empty(); },
                             kOpenTimeout + base::TimeDelta::FromSeconds(2)),
        "the open not told within its time-out");
  if (!sinks_first) {
    played->stream->AddOrUpdateVideoSink(&played->pictures, {});
    played->stream->AddAudioSink(&played->sound);
  }
}

void Close(Played* played) {
  played->stream->RemoveVideoSink(&played->pictures);
  played->stream->RemoveAudioSink(&played->sound);
  played->stream.reset();
  played->pictures.Close();
  played->sound.Close();
  // Nothing of the closed stream is still on its way.
  base::RunLoop().RunUntilIdle();
}

}  // namespace

// An answer may send the player anywhere (a redirection, say): only
// loopback exists here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  net::test::EnterOwnNetworkOrExit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = [] {
    auto* made = new base::MessageLoop;
    vv::InitFFmpegPlayer();
    vv::FFPlaySetLogOutput(KeepLogLine);
    av_log_set_level(AV_LOG_INFO);
    return made;
  }();
  (void)loop;
  const std::string& honest = HonestStream();

  const uint8_t flags = size > 0 ? data[0] : 0;
  const size_t piece = size > 1 ? data[1] * 61 : 0;
  const std::string rest(
      reinterpret_cast<const char*>(data) + std::min<size_t>(size, 2),
      size - std::min<size_t>(size, 2));
  {
    onvif::test::ScriptedSocketCamera server;
    Check(server.ok(), "no loopback server");
    // Again for a reconnect or a second request.
    for (int i = 0; i < 2; ++i)
      server.AddReply({flags & 1 ? HttpAnswer(rest) : rest, piece});
    Played played;
    Open(&played, &server, flags & 2);
    const int32_t state = played.stream->GetState();
    Check(state >= vv::kMediaPlayClosed && state <= vv::kMediaPlaySuspended,
          "a state the player does not have");
    Check(played.events->opened_result == 0 || state == vv::kMediaPlayClosed,
          "a failed open left the stream open");
    if (played.events->opened_result == 0) {
      base::test::RunUntil([&] { return played.pictures.frames() > 2; },
                           base::TimeDelta::FromMilliseconds(300));
      for (const vv::VideoFormat& format : played.stream->GetFormats()) {
        Check(format.width >= 0 && format.height >= 0 &&
                  format.width <= vv::kFFPlayMaxPictureSide &&
                  format.height <= vv::kFFPlayMaxPictureSide,
              "a format beyond the bound");
      }
      if (flags & 4) {
        played.stream->Pause(true);
        played.stream->Seek(played.stream->GetDuration() / 2);
        played.stream->Pause(false);
        played.stream->GetPosition();
      }
    }
    Close(&played);
  }
  {
    std::lock_guard<std::mutex> hold(g_log_lock);
    Check(!g_password_logged, "the password reached a log line");
  }

  // The next honest stream plays.
  onvif::test::ScriptedSocketCamera server;
  Check(server.ok(), "no loopback server");
  server.AddReply({HttpAnswer(honest)});
  Played played;
  Open(&played, &server, true);
  Check(played.events->opened_result == 0, "the honest stream did not open");
  Check(base::test::RunUntil(
            [&] {
              return played.events->Has("video") &&
                     played.events->Has("audio") &&
                     played.pictures.frames() > 0;
            },
            base::TimeDelta::FromSeconds(5)),
        "the honest stream did not play");
  Check(played.pictures.width() == 320, "the honest pictures' size is wrong");
  Close(&played);
  return 0;
}
