// The player's video and voice track managers over the real media library
// (the video engine over a library engine object, the voice engine over a
// library engine without devices, whose playout the target pulls) given
// any sequence of session begins, objects, ends, resets and mutes of a
// record that a peer wrote (objects of any bytes, or a real recorded VP8
// frame), with renderers subscribing on the way. Every begin and every
// object asks the controller for that session's next object exactly once,
// a begin that is taken and an end of an open session reach the track
// observers once each, and a renderer of a session shows nothing after
// that session's end. Afterwards an honest video session shows the
// sender's tint to a new renderer and an honest voice session is heard.
//
// Input: records of one byte of kind, one of session and one of length,
// then that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "core/vv/video/tests/support/recording_renderer.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_renderer.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/common/tests/support/test_play_controller.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/play/player/conf_play_voice_manager.h"
#include "meeting/conference/play/player/tests/support/recorded_video.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// The sender's tint (Y, U, V) and how far coding may move it.
constexpr int kTint[3] = {150, 90, 180};
constexpr int kSlack = 12;
constexpr int kFrames = 8;
// How much above another frequency a played tone stands.
constexpr double kAudible = 20;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

class Root : public vv::VVEngineInterface {
 public:
  explicit Root(jrtc::EngineInterface* engine) : engine_(engine) {}
  jrtc::EngineInterface* GetJRtcEngine() const override { return engine_; }

 private:
  jrtc::EngineInterface* const engine_;
};

// Keeps the centre of the last picture it is shown; any thread.
class Viewer : public vv::pipeline_testing::RecordingRenderer {
 public:
  explicit Viewer(base::WaitableEvent* wake) : wake_(wake) {}
  void OnFrame(const vv::VideoFrame& frame) override {
    scoped_refptr<vv::VideoFrameBuffer> buffer = frame.Buffer();
    scoped_refptr<vv::I420Buffer> i420 = buffer ? buffer->ToI420() : nullptr;
    Require(i420 && i420->Width() > 0 && i420->Height() > 0,
            "a shown picture has pixels");
    const int x = i420->Width() / 2;
    const int y = i420->Height() / 2;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      yuv_[0] = i420->DataY()[y * i420->StrideY() + x];
      yuv_[1] = i420->DataU()[(y / 2) * i420->StrideU() + x / 2];
      yuv_[2] = i420->DataV()[(y / 2) * i420->StrideV() + x / 2];
    }
    RecordingRenderer::OnFrame(frame);
    wake_->Signal();
  }
  bool ShowsTint() {
    if (size() != std::make_pair(kWidth, kHeight))
      return false;
    std::lock_guard<std::mutex> hold(mutex_);
    for (int plane = 0; plane < 3; ++plane) {
      if (std::abs(yuv_[plane] - kTint[plane]) > kSlack)
        return false;
    }
    return true;
  }

 private:
  base::WaitableEvent* const wake_;
  std::mutex mutex_;
  int yuv_[3] = {0, 0, 0};
};

class Tracks : public play::ITrackObserver {
 public:
  void OnTrackBegin(uint32_t,
                    int32_t kind,
                    int32_t,
                    const std::string&,
                    const std::string&) override {
    ++begins[kind];
  }
  void OnTrackEnd(uint32_t, int32_t kind, int32_t) override { ++ends[kind]; }
  std::map<int32_t, int> begins;
  std::map<int32_t, int> ends;
};

// The media library, the player's shared state over it and what an
// honest recorder wrote, made once.
struct Media {
  Media() {
    Require(vv::CreateThreadPools(), "the engine's pools");
    shared.set_media_engine(&root);
    shared.set_video_engine_maker([this] {
      return std::unique_ptr<vv::VideoEngineInterface>(
          new vv::VideoEngine(video.engine()));
    });
    frames = play::test::RecordTintedPictures(&video, "VP8", kWidth, kHeight,
                                              kTint, kFrames);
    Require(frames.size() == kFrames, "every picture recorded");
    tone = voice.EncodeTone(440, 24);
    packet_ms = vv::CreateVoiceEngine(&voice)
                    ->GetAudioCodecModule()
                    ->GetSendCodec()
                    .base_packet_time;
    Require(packet_ms > 0, "a voice packet time");
  }

  vv::pipeline_testing::VideoPipelineEnvironment video;
  vv::test::VoiceTestEngine voice;
  Root root{&voice};
  play::PlayShared shared;
  std::vector<play::test::RecordedObject> frames;
  std::vector<std::vector<uint8_t>> tone;
  int packet_ms = 0;
};

Media& TheMedia() {
  static Media* media = new Media();
  return *media;
}

// A recorded voice object: the word (total << 16 | audio type), the frame
// count and the frames.
std::vector<uint8_t> VoiceObject(uint16_t total,
                                 const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> object = {static_cast<uint8_t>(total >> 8),
                                 static_cast<uint8_t>(total),
                                 0,
                                 0,
                                 1,
                                 static_cast<uint8_t>(frame.size() >> 8),
                                 static_cast<uint8_t>(frame.size())};
  object.insert(object.end(), frame.begin(), frame.end());
  return object;
}

// Channel 0 of the playout for one voice packet's time.
void Pull(Media& media, std::vector<int16_t>* mono) {
  base::RunLoop().RunUntilIdle();
  for (int p = 0; p < media.packet_ms / 10; ++p) {
    const std::vector<int16_t> pcm = media.voice.PullPlayout();
    if (!mono)
      continue;
    for (size_t f = 0; f < pcm.size() / 2; ++f)
      mono->push_back(pcm[2 * f]);
  }
}

// A renderer no longer looked at.
constexpr uint32_t kRetired = 0xffffffff;

struct Watched {
  uint32_t session = 0;
  std::unique_ptr<Viewer> viewer;
  std::unique_ptr<conf::VideoRenderSubscription> subscription;
  // The pictures shown when its session ended; -1 while it runs.
  int at_end = -1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The media library's windows and watermarks need a Qt application,
  // which has no display here.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Media& media = TheMedia();
  conf::TestPlayController controller;
  Tracks tracks;
  std::vector<Watched> watched;
  {
    play::PlayVideoManager video;
    play::PlayVoiceManager voice;
    video.AddTrack(&tracks);
    voice.AddTrack(&tracks);
    Require(video.SetPlayController(&controller) &&
                voice.SetPlayController(&controller),
            "controllers taken");
    size_t asks = 0;
    auto asked = [&](uint32_t session, int32_t kind) {
      ++asks;
      Require(controller.requests.size() == asks &&
                  controller.requests.back() ==
                      std::pair<int32_t, int32_t>(static_cast<int32_t>(session),
                                                  kind),
              "one ask for that session's next object");
    };
    std::set<uint32_t> open_video;
    std::set<uint32_t> open_voice;
    std::set<std::string> voice_names;
    int video_begins = 0, video_ends = 0, voice_begins = 0, voice_ends = 0;
    auto ended = [&](uint32_t session) {
      for (Watched& w : watched) {
        if (w.session == session && w.at_end < 0)
          w.at_end = w.viewer->frames();
      }
    };
    size_t at = 0;
    for (int events = 0; events < 48 && at + 3 <= size; ++events) {
      const uint8_t kind = data[at];
      // Few sessions, so that they meet.
      const uint32_t session = data[at + 1] % 8;
      const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
      const uint8_t* bytes = data + at + 3;
      at += 3 + length;
      const uint8_t key = kind >> 7;
      switch (kind % 9) {
        case 0: {
          const int result =
              video.OnSessionBegin(session, play::kKindVideo, 0, "ann", "");
          asked(session, play::kKindVideo);
          Require((result == 0) == !open_video.count(session),
                  "a video session begins unless it is open");
          if (result == 0) {
            open_video.insert(session);
            ++video_begins;
            // The renderers of the session's earlier run showed nothing
            // since its end; they are not looked at again.
            for (Watched& w : watched) {
              if (w.session != session || w.at_end < 0)
                continue;
              Require(w.viewer->frames() == w.at_end,
                      "nothing shown after a session's end");
              w.session = kRetired;
            }
          }
          break;
        }
        case 1:
          if (kind & 0x40) {
            // A real frame, so that pictures reach the renderers.
            const play::test::RecordedObject& frame =
                media.frames[(length ? bytes[0] : 0) % media.frames.size()];
            video.OnSessionData(
                session, play::kKindVideo, 0, frame.bytes.data(),
                static_cast<uint32_t>(frame.bytes.size()), frame.key);
          } else {
            video.OnSessionData(session, play::kKindVideo, 0, bytes,
                                static_cast<uint32_t>(length), key);
          }
          asked(session, play::kKindVideo);
          break;
        case 2:
          video.OnSessionEnd(session, play::kKindVideo, 0);
          if (open_video.erase(session)) {
            ++video_ends;
            ended(session);
          }
          break;
        case 3:
          video.ResetSession(kind & 0x40 ? -1 : static_cast<int32_t>(session));
          break;
        case 4: {
          conf::VideoRenderSubscription* made = nullptr;
          video.Subscribe(session, &made);
          Require(!made || open_video.count(session),
                  "only an open session is shown");
          if (made && watched.size() < 8) {
            Watched w;
            w.session = session;
            w.viewer = std::make_unique<Viewer>(media.video.wake());
            w.subscription.reset(made);
            w.subscription->SetRenderer(w.viewer.get());
            watched.push_back(std::move(w));
          } else {
            delete made;
          }
          break;
        }
        case 5: {
          // Two names, so that a name is taken twice.
          const std::string name = session % 2 ? "ann" : "bob";
          const int result =
              voice.OnSessionBegin(session, play::kKindVoice, 0, name, "");
          Require((result == 0) ==
                      (!open_voice.count(session) && !voice_names.count(name)),
                  "a voice session begins unless its id or name is open");
          if (result == 0) {
            open_voice.insert(session);
            voice_names.insert(name);
            ++voice_begins;
          }
          // A begin asks for the session's first object, taken or not.
          asked(session, play::kKindVoice);
          break;
        }
        case 6:
          if (kind & 0x40 && !media.tone.empty()) {
            const std::vector<uint8_t> object =
                VoiceObject(static_cast<uint16_t>(media.packet_ms),
                            media.tone[session % media.tone.size()]);
            voice.OnSessionData(session, play::kKindVoice, 0, object.data(),
                                static_cast<uint32_t>(object.size()), 0);
          } else {
            voice.OnSessionData(session, play::kKindVoice, 0, bytes,
                                static_cast<uint32_t>(length), 0);
          }
          asked(session, play::kKindVoice);
          Pull(media, nullptr);
          break;
        case 7:
          voice.OnSessionEnd(session, play::kKindVoice, 0);
          if (open_voice.erase(session)) {
            ++voice_ends;
            voice_names.erase(session % 2 ? "ann" : "bob");
          }
          break;
        default:
          voice.SetSessionFlag(session, kind & 0x40);
          break;
      }
      Require(tracks.begins[play::kKindVideo] == video_begins &&
                  tracks.ends[play::kKindVideo] == video_ends &&
                  tracks.begins[play::kKindVoice] == voice_begins &&
                  tracks.ends[play::kKindVoice] == voice_ends,
              "begins and ends reach the tracks once each");
    }

    // Honest: a recorded session shows the sender's tint to a new renderer.
    constexpr uint32_t kHonest = 200;
    Require(video.OnSessionBegin(kHonest, play::kKindVideo, 0, "eve", "") == 0,
            "the honest video session begins");
    conf::VideoRenderSubscription* made = nullptr;
    video.Subscribe(kHonest, &made);
    std::unique_ptr<conf::VideoRenderSubscription> view(made);
    Require(view != nullptr, "the honest session is shown");
    Viewer viewer(media.video.wake());
    view->SetRenderer(&viewer);
    for (const play::test::RecordedObject& frame : media.frames) {
      video.OnSessionData(kHonest, play::kKindVideo, 0, frame.bytes.data(),
                          static_cast<uint32_t>(frame.bytes.size()), frame.key);
    }
    Require(media.video.RunUntil([&] { return viewer.frames() >= 3; }),
            "the honest session's pictures shown");
    Require(viewer.ShowsTint(), "the sender's tint at the sent size");
    view->SetRenderer(nullptr);
    view.reset();

    // Honest: a voice session of its own is heard.
    voice.SetAllSessionsFlag(false);
    Require(voice.OnSessionBegin(kHonest, play::kKindVoice, 0, "eve", "") == 0,
            "the honest voice session begins");
    std::vector<int16_t> mono;
    for (size_t i = 0; i < media.tone.size(); ++i) {
      const std::vector<uint8_t> object =
          VoiceObject(static_cast<uint16_t>(media.packet_ms), media.tone[i]);
      voice.OnSessionData(kHonest, play::kKindVoice, 0, object.data(),
                          static_cast<uint32_t>(object.size()), 0);
      // Other sessions' sound is kept out of the measure: only the honest
      // tone's second half is measured, where the decoders have settled.
      Pull(media, i >= media.tone.size() / 2 ? &mono : nullptr);
    }
    Require(vv::test::TonePowerDb(mono, 48000, 440) >
                vv::test::TonePowerDb(mono, 48000, 3000) + kAudible,
            "the honest voice session is heard");

    // Nothing reached a renderer after its session's end.
    for (const Watched& w : watched) {
      Require(w.session == kRetired || w.at_end < 0 ||
                  w.viewer->frames() == w.at_end,
              "nothing shown after a session's end");
    }
    for (Watched& w : watched)
      w.subscription->SetRenderer(nullptr);
    watched.clear();
    video.ResetPlayController();
    voice.ResetPlayController();
  }
  return 0;
}
