#include "meeting/conference/play/player/tests/support/recorded_video.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace play {
namespace test {

namespace {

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

// The send stream's packets bundled per frame.
class RecordingTransport : public vv::Transport {
 public:
  explicit RecordingTransport(base::WaitableEvent* wake) : wake_(wake) {}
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
    wake_->Signal();
    return 0;
  }
  size_t count() {
    std::lock_guard<std::mutex> hold(mutex_);
    return objects_.size();
  }
  std::vector<RecordedObject> Take() {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::move(objects_);
  }

 private:
  base::WaitableEvent* const wake_;
  std::mutex mutex_;
  std::unique_ptr<conf::FrameBundler> bundler_ =
      std::make_unique<conf::FrameBundler>();
  std::vector<RecordedObject> objects_;
};

}  // namespace

scoped_refptr<vv::I420Buffer> TintedPicture(int width,
                                            int height,
                                            const int yuv[3]) {
  scoped_refptr<vv::I420Buffer> buffer = vv::I420Buffer::Create(width, height);
  std::memset(buffer->MutableDataY(), yuv[0],
              static_cast<size_t>(buffer->StrideY()) * height);
  std::memset(buffer->MutableDataU(), yuv[1],
              static_cast<size_t>(buffer->StrideU()) * buffer->ChromaHeight());
  std::memset(buffer->MutableDataV(), yuv[2],
              static_cast<size_t>(buffer->StrideV()) * buffer->ChromaHeight());
  return buffer;
}

std::vector<RecordedObject> RecordTintedPictures(
    vv::pipeline_testing::VideoPipelineEnvironment* env,
    const char* codec,
    int width,
    int height,
    const int yuv[3],
    int pictures) {
  PushedSource source;
  RecordingTransport transport(env->wake());
  std::unique_ptr<vv::VideoSendStreamInterface> sender =
      env->video_engine()->CreateFrameSendStream(
          &source, &transport, 1, env->Codec(codec, width, height));
  if (!sender)
    return {};
  sender->Start();
  for (int i = 0; i < pictures; ++i) {
    const size_t before = transport.count();
    source.Push(vv::VideoFrame(TintedPicture(width, height, yuv),
                               vv::kVideoRotation_0, int64_t{i} * 33333));
    if (!env->RunUntil([&] { return transport.count() > before; }))
      break;
  }
  sender->Stop();
  return transport.Take();
}

}  // namespace test
}  // namespace play
