// A recorded 720p H.264 video session played through the player's video
// manager into a renderer, against the same packets delivered straight to
// a receive stream of the media engine. The session is made once: moving
// pictures encoded by the engine's own send stream, its packets bundled
// per frame as the recorder writes them (the word of frame kind << 16 |
// number, then the bundle). One iteration plays the whole session, from
// its key frame, into a fresh manager (and so a fresh receive stream) or,
// in the direct arm, a fresh receive stream, and ends when every picture of
// the session has reached the renderer: decoding is inside the timing, and
// no iteration replays pictures a stream has already seen. The direct arm
// splits each bundle into its packets inside the timing, as the manager
// must. The manager gets the objects as the play centre hands them on:
// slices of the play buffer whose block holds them all; its arm should
// stay within 1.1 times the direct one. The copied arm hands the same
// objects as bytes valid for the call only, which the manager copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "core/jrtc/jrtc_engine.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_renderer.h"
#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/common/media_data/frame_bundler.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/play/player/play_buffer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPictures = 60;

// One recorded object: its bytes and key flag.
struct RecordedObject {
  std::vector<uint8_t> bytes;
  uint8_t key = 0;
};

class PushedSource : public vv::VideoSourceInterface {
 public:
  void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                            const vv::VideoSinkWants&) override {
    std::lock_guard<std::mutex> hold(mutex_);
    sink_ = sink;
  }
  void RemoveVideoSink(vv::VideoSinkInterface*) override {
    std::lock_guard<std::mutex> hold(mutex_);
    sink_ = nullptr;
  }
  void Push(const vv::VideoFrame& frame) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sink_)
      sink_->OnFrame(frame);
  }

 private:
  std::mutex mutex_;
  vv::VideoSinkInterface* sink_ = nullptr;
};

// Bundles the send stream's packets into recorded objects.
class RecordingTransport : public vv::Transport {
 public:
  int32_t SendPacket(int32_t, int32_t, vv::MediaPacket packet) override {
    std::lock_guard<std::mutex> hold(mutex_);
    if (bundler_->Add(conf::ToBundlePacket(packet)) != 1)
      return 0;
    scoped_refptr<base::RefCountedMemory> body = bundler_->Take();
    if (body) {
      RecordedObject object;
      object.bytes.resize(4);
      conf::WriteRecordWord(
          conf::VideoRecordWord(
              static_cast<uint16_t>(bundler_->frame_kind().value_or(0)),
              static_cast<uint16_t>(bundler_->last_number())),
          object.bytes.data());
      object.bytes.insert(object.bytes.end(), body->front(),
                          body->front() + body->size());
      object.key = bundler_->last_tag();
      objects_.push_back(std::move(object));
    }
    bundler_ = std::make_unique<conf::FrameBundler>();
    return 0;
  }
  std::vector<RecordedObject> Take() {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::move(objects_);
  }
  size_t count() {
    std::lock_guard<std::mutex> hold(mutex_);
    return objects_.size();
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<conf::FrameBundler> bundler_ =
      std::make_unique<conf::FrameBundler>();
  std::vector<RecordedObject> objects_;
};

// A renderer that counts its pictures.
class CountingRenderer : public vv::VideoRenderInterface {
 public:
  void OnFrame(const vv::VideoFrame&) override {
    std::lock_guard<std::mutex> hold(mutex_);
    ++frames_;
    arrived_.notify_all();
  }
  // Waits until `count` pictures have arrived in all; false when they do
  // not within a ceiling that only a broken path reaches.
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return arrived_.wait_for(hold, std::chrono::seconds(30),
                             [&] { return frames_ >= count; });
  }
  void OnDiscardedFrame() override {}
  int Redraw() override { return 0; }
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  int SetFillMode(int, int, const vv::RectF&) override { return 0; }
  int GetVideoSize(vv::VideoSize*) override { return 1; }
  int SetText(const std::string&,
              const vv::TextStyle&,
              const vv::OverlayPosition&) override {
    return 0;
  }
  int SetTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetSecondTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetImage(const base::FilePath&) override { return 0; }
  int TakePhoto(const base::FilePath&, vv::PhotoTakenCallback) override {
    return 0;
  }
  int GetRenderFlag() override { return 0; }
  int GetRenderState() override { return 0; }
  int frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int frames_ = 0;
};

class EagerController : public play::IPlayController {
 public:
  int NeedMoreData(int32_t, int32_t, int64_t) override { return 0; }
};

scoped_refptr<vv::I420Buffer> MovingPicture(int number) {
  scoped_refptr<vv::I420Buffer> buffer =
      vv::I420Buffer::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = buffer->MutableDataY() + y * buffer->StrideY();
    for (int x = 0; x < kWidth; ++x)
      row[x] = static_cast<uint8_t>((x + y + number * 4) & 0x7F) + 64;
  }
  std::memset(buffer->MutableDataU(), 128,
              static_cast<size_t>(buffer->StrideU()) * buffer->ChromaHeight());
  std::memset(buffer->MutableDataV(), 128,
              static_cast<size_t>(buffer->StrideV()) * buffer->ChromaHeight());
  return buffer;
}

// The media library's engine for the whole run, and the session recorded
// on it.
struct Setup {
  Setup() {
    engine.Init();
    engine.GetVideoEngine()->SetUp(1);
    vv::VideoEngine video_engine(&engine);
    vv::VideoCodec codec = video_engine.GetCodec(std::string("H264"));
    codec.width = kWidth;
    codec.height = kHeight;
    codec.start_bitrate = 1500;
    codec.min_bitrate = 500;
    codec.max_bitrate = 2500;
    codec.max_framerate = 30;
    PushedSource source;
    RecordingTransport transport;
    std::unique_ptr<vv::VideoSendStreamInterface> sender =
        video_engine.CreateFrameSendStream(&source, &transport, 1, codec);
    sender->Start();
    for (int i = 0; i < kPictures; ++i) {
      const size_t before = transport.count();
      source.Push(
          vv::VideoFrame(MovingPicture(i), vv::kVideoRotation_0, i * 33333));
      // One picture at a time, so the encoder drops none.
      for (int wait = 0; wait < 2000 && transport.count() == before; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sender->Stop();
    sender.reset();
    objects = transport.Take();
  }
  ~Setup() { engine.Terminate(); }

  base::MessageLoop loop;
  jrtc::JrtcEngine engine;
  std::vector<RecordedObject> objects;
};

// The objects one after another in a play buffer's block, as the play
// centre reads them, with where each one lies.
struct ReadBlock {
  explicit ReadBlock(const std::vector<RecordedObject>& objects) {
    uint32_t used = 0;
    for (const RecordedObject& object : objects) {
      if (object.bytes.size() > play::PlayBuffer::kBlockSize - used)
        break;
      offsets.push_back(used);
      std::memcpy(buffer.bytes() + used, object.bytes.data(),
                  object.bytes.size());
      used += static_cast<uint32_t>(object.bytes.size());
    }
    buffer.used = used;
  }
  bool complete(const std::vector<RecordedObject>& objects) const {
    return offsets.size() == objects.size();
  }
  play::PlayBuffer buffer;
  std::vector<uint32_t> offsets;
};

Setup& TheSetup() {
  static Setup* setup = new Setup();
  return *setup;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// `rendered`: the pictures that reached the renderers over all iterations.
void Report(benchmark::State& state, const Setup& setup, int64_t rendered) {
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(setup.objects.size()));
  state.counters["objects"] = static_cast<double>(setup.objects.size());
  state.counters["rendered_per_play"] =
      static_cast<double>(rendered) /
      static_cast<double>(
          std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Plays the session through a fresh manager with a subscribed renderer per
// iteration, handing each object on with `hand`, until every picture was
// rendered. Making the manager is timed; taking it down is not.
template <typename Hand>
void PlayThroughManager(benchmark::State& state, Hand hand) {
  Setup& setup = TheSetup();
  if (setup.objects.empty()) {
    state.SkipWithError("no session was recorded");
    return;
  }
  const int pictures = static_cast<int>(setup.objects.size());
  play::PlayShared shared;
  shared.set_video_engine_maker([&setup] {
    return std::unique_ptr<vv::VideoEngineInterface>(
        new vv::VideoEngine(&setup.engine));
  });
  EagerController controller;
  int64_t rendered = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    CountingRenderer renderer;
    auto manager = std::make_unique<play::PlayVideoManager>();
    if (!manager->SetPlayController(&controller)) {
      state.SkipWithError("no video engine");
      return;
    }
    conf::VideoRenderSubscription* view = nullptr;
    manager->OnSessionBegin(1, play::kKindVideo, 0, "sender", "Sender");
    manager->Subscribe(1, &view);
    std::unique_ptr<conf::VideoRenderSubscription> owned(view);
    owned->SetRenderer(&renderer);
    for (size_t i = 0; i < setup.objects.size(); ++i)
      hand(*manager, i);
    const bool all = renderer.WaitFor(pictures);
    state.SetIterationTime(Seconds(start));
    owned->SetRenderer(nullptr);
    owned.reset();
    manager.reset();
    rendered += renderer.frames();
    if (!all) {
      state.SkipWithError("not every picture reached the renderer");
      return;
    }
  }
  Report(state, setup, rendered);
}

void BM_VideoManager720p(benchmark::State& state) {
  const Setup& setup = TheSetup();
  ReadBlock read(setup.objects);
  if (!read.complete(setup.objects)) {
    state.SkipWithError("the session does not fit one play buffer");
    return;
  }
  PlayThroughManager(state, [&](play::PlayVideoManager& manager, size_t i) {
    const RecordedObject& object = setup.objects[i];
    manager.OnSessionObject(
        1, play::kKindVideo, 0,
        read.buffer.Slice(read.offsets[i],
                          static_cast<uint32_t>(object.bytes.size())),
        object.key);
  });
}
BENCHMARK(BM_VideoManager720p)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VideoManagerCopied720p(benchmark::State& state) {
  const Setup& setup = TheSetup();
  PlayThroughManager(state, [&](play::PlayVideoManager& manager, size_t i) {
    const RecordedObject& object = setup.objects[i];
    manager.OnSessionData(1, play::kKindVideo, 0, object.bytes.data(),
                          static_cast<uint32_t>(object.bytes.size()),
                          object.key);
  });
}
BENCHMARK(BM_VideoManagerCopied720p)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DirectReceiveStream720p(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (setup.objects.empty()) {
    state.SkipWithError("no session was recorded");
    return;
  }
  const int pictures = static_cast<int>(setup.objects.size());
  vv::VideoEngine video_engine(&setup.engine);
  int64_t rendered = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    CountingRenderer renderer;
    std::unique_ptr<vv::VideoRecvStreamInterface> receiver =
        video_engine.CreateRecvStream();
    receiver->AddOrUpdateVideoSink(&renderer, vv::VideoSinkWants());
    for (const RecordedObject& object : setup.objects) {
      uint16_t value = 0;
      uint16_t type = 0;
      conf::ReadRecordWord(object.bytes.data(), object.bytes.size(), &value,
                           &type);
      const uint8_t* payload = nullptr;
      size_t payload_length = 0;
      conf::ReadRecordPayload(object.bytes.data(), object.bytes.size(),
                              &payload, &payload_length);
      for (const conf::MediaPacket& packet : conf::SplitFrameBundle(
               payload_length, type, value, object.key ? 1 : 0, payload))
        receiver->DeliverPacket(conf::ToEnginePacket(packet));
    }
    const bool all = renderer.WaitFor(pictures);
    state.SetIterationTime(Seconds(start));
    receiver->RemoveVideoSink(&renderer);
    receiver.reset();
    rendered += renderer.frames();
    if (!all) {
      state.SkipWithError("not every picture reached the renderer");
      return;
    }
  }
  Report(state, setup, rendered);
}
BENCHMARK(BM_DirectReceiveStream720p)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
