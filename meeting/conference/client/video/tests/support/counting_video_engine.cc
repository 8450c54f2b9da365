/*
 * Wraps the send streams of another video engine so that a test can read the encoder setups and
 * running streams of an encode size. The create methods that take a codec pass the inner engine's
 * stream through Wrap, which puts a Stream around it; other calls go straight to the inner engine.
 * A Stream reports its starts, stops, new settings and destruction to the engine, which keeps two
 * maps by size under one lock. The engine must therefore outlive the streams it wrapped.
 */
#include "meeting/conference/client/video/tests/support/counting_video_engine.h"

namespace conf {

class CountingVideoEngine::Stream : public vv::VideoSendStreamInterface {
 public:
  Stream(CountingVideoEngine* owner,
         std::unique_ptr<vv::VideoSendStreamInterface> inner,
         const vv::VideoCodec& codec)
      : owner_(owner),
        inner_(std::move(inner)),
        size_(codec.width, codec.height) {}
  // The inner stream goes first, so running() falls only once that stream is destroyed. A stream
  // already stopped was counted down in Stop and is not counted again.
  ~Stream() override {
    inner_.reset();
    if (started_)
      owner_->CountRunning(size_, -1);
  }

  int GetStreamId() override { return inner_->GetStreamId(); }
  int SetEncoderMode(int mode) override { return inner_->SetEncoderMode(mode); }
  int SetSendMode(int mode) override { return inner_->SetSendMode(mode); }
  int SetEncoderConfig(const vv::VideoCodec& codec) override {
    const Size size(codec.width, codec.height);
    // A started stream moves from its old size to the new one: going from 640x480 to 320x180,
    // running drops by one for the first and rises by one for the second, and 320x180 gains a
    // setup. The same size again leaves running as it was but still adds a setup. The inner result
    // is not looked at, so a refused setting counts too.
    if (started_) {
      owner_->CountRunning(size_, -1);
      owner_->CountRunning(size, 1);
      owner_->CountSetup(size);
    }
    // Kept even before the start, so that Start counts the latest size and not the one the stream
    // was made with.
    size_ = size;
    return inner_->SetEncoderConfig(codec);
  }
  int SetEncoderRates(int first, int second) override {
    return inner_->SetEncoderRates(first, second);
  }
  int Start() override {
    // A second Start without a Stop reaches the inner stream but counts nothing, so one stream
    // adds at most one to running. A Start after a Stop is a new setup.
    if (!started_) {
      started_ = true;
      owner_->CountSetup(size_);
      owner_->CountRunning(size_, 1);
    }
    return inner_->Start();
  }
  void Stop() override {
    // Clearing started_ keeps a repeated Stop, or the destructor afterwards, from subtracting
    // twice.
    if (started_) {
      started_ = false;
      owner_->CountRunning(size_, -1);
    }
    inner_->Stop();
  }
  int RequestKeyFrame(bool from_key_frame) override {
    return inner_->RequestKeyFrame(from_key_frame);
  }

 private:
  CountingVideoEngine* const owner_;
  std::unique_ptr<vv::VideoSendStreamInterface> inner_;
  // The size the stream is counted under now; what was added to running under one key must come
  // off the same key.
  Size size_;
  bool started_ = false;
};

CountingVideoEngine::CountingVideoEngine(vv::VideoEngineInterface* inner)
    : inner_(inner) {}

CountingVideoEngine::~CountingVideoEngine() = default;

int CountingVideoEngine::setups(int32_t width, int32_t height) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = setups_.find({width, height});
  return it == setups_.end() ? 0 : it->second;
}

int CountingVideoEngine::running(int32_t width, int32_t height) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = running_.find({width, height});
  return it == running_.end() ? 0 : it->second;
}

void CountingVideoEngine::CountSetup(const Size& size) {
  std::lock_guard<std::mutex> hold(lock_);
  ++setups_[size];
}

void CountingVideoEngine::CountRunning(const Size& size, int change) {
  std::lock_guard<std::mutex> hold(lock_);
  // A new size starts at zero here, and a size whose streams are gone keeps its entry at zero.
  running_[size] += change;
}

std::unique_ptr<vv::VideoSendStreamInterface> CountingVideoEngine::Wrap(
    std::unique_ptr<vv::VideoSendStreamInterface> stream,
    const vv::VideoCodec& codec) {
  // A null from the inner engine stays null, so the caller sees it as it would without the
  // counting.
  if (!stream)
    return nullptr;
  return std::make_unique<Stream>(this, std::move(stream), codec);
}

std::unique_ptr<vv::VideoCaptureInterface>
CountingVideoEngine::CreateCapturerForDevice(
    vv::ExternalVideoDeviceInterface* device) {
  return inner_->CreateCapturerForDevice(device);
}

std::unique_ptr<vv::VideoCaptureInterface> CountingVideoEngine::CreateCapturer(
    const vv::DeviceName& device) {
  return inner_->CreateCapturer(device);
}

std::unique_ptr<vv::VideoCaptureInterface>
CountingVideoEngine::CreateExternalFrameCapturer(
    vv::VideoSourceInterface* source,
    vv::VideoCaptureRunner* runner,
    uint16_t device_id) {
  return inner_->CreateExternalFrameCapturer(source, runner, device_id);
}

std::unique_ptr<vv::VideoCaptureInterface>
CountingVideoEngine::CreateExternalStreamCapturer(
    vv::MediaStreamInterface* stream,
    vv::VideoCaptureRunner* runner,
    uint16_t device_id) {
  return inner_->CreateExternalStreamCapturer(stream, runner, device_id);
}

std::unique_ptr<vv::VideoSendStreamInterface>
CountingVideoEngine::CreateSendStreamForDevice(
    vv::ExternalVideoDeviceInterface* device,
    vv::Transport* transport,
    int stream_mode,
    const vv::VideoCodec& codec) {
  return Wrap(
      inner_->CreateSendStreamForDevice(device, transport, stream_mode, codec),
      codec);
}

std::unique_ptr<vv::VideoSendStreamInterface>
CountingVideoEngine::CreateSendStreamForCapturer(
    vv::VideoCaptureInterface* capturer,
    vv::Transport* transport,
    int stream_mode,
    const vv::VideoCodec& codec) {
  return Wrap(inner_->CreateSendStreamForCapturer(capturer, transport,
                                                  stream_mode, codec),
              codec);
}

std::unique_ptr<vv::VideoSendStreamInterface>
CountingVideoEngine::CreateFrameSendStream(vv::VideoSourceInterface* source,
                                           vv::Transport* transport,
                                           int stream_mode,
                                           const vv::VideoCodec& codec) {
  return Wrap(
      inner_->CreateFrameSendStream(source, transport, stream_mode, codec),
      codec);
}

// Not passed through Wrap, so these streams add to neither count.
std::unique_ptr<vv::VideoSendStreamInterface>
CountingVideoEngine::CreateStreamSendStream(vv::MediaStreamInterface* stream,
                                            vv::Transport* transport) {
  // Packets pass through without an encoder.
  return inner_->CreateStreamSendStream(stream, transport);
}

std::unique_ptr<vv::VideoRecvStreamInterface>
CountingVideoEngine::CreateRecvStream() {
  return inner_->CreateRecvStream();
}

std::unique_ptr<vv::VideoRenderInterface> CountingVideoEngine::CreateRenderer(
    void* window,
    int index,
    int fill_mode,
    const vv::RectF& region,
    bool flag) {
  return inner_->CreateRenderer(window, index, fill_mode, region, flag);
}

int CountingVideoEngine::SetEngineOption(int value) {
  return inner_->SetEngineOption(value);
}

vv::VideoDeviceModuleInterface* CountingVideoEngine::GetVideoDeviceModule() {
  return inner_->GetVideoDeviceModule();
}

vv::VideoCodecModuleInterface* CountingVideoEngine::GetVideoCodecModule() {
  return inner_->GetVideoCodecModule();
}

}  // namespace conf
