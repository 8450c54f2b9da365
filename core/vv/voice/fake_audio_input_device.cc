#include "core/vv/voice/fake_audio_input_device.h"

#include <algorithm>
#include <utility>

#include "base/time.h"
#include "core/vv/vv_thread_pool.h"
#include "media/audio/audio_bus.h"
#include "media/audio/channel_layout.h"
#include "media/audio/virtual_audio_input_stream.h"
#include "media/audio/virtual_audio_sink.h"

namespace vv {

media::AudioParameters FakeAudioInputDevice::TenMillisecondsOf(int sample_rate,
                                                               int channels) {
  return media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                media::GuessChannelLayout(channels),
                                sample_rate, sample_rate / kBlocksPerSecond);
}

FakeAudioInputDevice::FakeAudioInputDevice(
    std::unique_ptr<FakeAudioSource> source)
    : source_(std::move(source)), id_(GetDeviceIdAllocator()->Allocate()) {
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->RegisterModule(this);
}

FakeAudioInputDevice::~FakeAudioInputDevice() {
  StopStreams();
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->DeRegisterModule(this);
}

void FakeAudioInputDevice::AddSink(AudioSinkInterface* sink) {
  if (!sink)
    return;
  bool first = false;
  {
    base::AutoLock lock(lock_);
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end())
      return;
    first = sinks_.empty();
  }
  if (first)
    StartStreams();
  base::AutoLock lock(lock_);
  sinks_.push_back(sink);
}

void FakeAudioInputDevice::RemoveSink(AudioSinkInterface* sink) {
  {
    base::AutoLock lock(lock_);
    auto it = std::find(sinks_.begin(), sinks_.end(), sink);
    if (it == sinks_.end())
      return;
    sinks_.erase(it);
    if (!sinks_.empty())
      return;
  }
  StopStreams();
}

void FakeAudioInputDevice::StartStreams() {
  ThreadPool* pool = GetAudioThreadPool();
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      pool ? pool->GetModuleTaskRunner(this) : nullptr;
  if (!runner || input_)
    return;
  auto input = std::make_unique<media::VirtualAudioInputStream>(
      TenMillisecondsOf(kSampleRate, kChannels), std::move(runner),
      media::VirtualAudioInputStream::AfterCloseCallback());
  if (!input->Open())
    return;
  input_ = std::move(input);
  if (source_->HasSound()) {
    feed_ = std::make_unique<media::VirtualAudioSink>(
        source_->GetParameters(), input_.get(),
        media::VirtualAudioSink::AfterCloseCallback());
  }
  input_->Start(this);
}

void FakeAudioInputDevice::StopStreams() {
  if (!input_)
    return;
  // Once Stop returns the pool thread no longer calls OnData.
  input_->Stop();
  if (feed_)
    feed_->Close();
  feed_.reset();
  input_->Close();
  input_.reset();
}

DeviceName FakeAudioInputDevice::NameOf(const char* word,
                                        const char* suffix,
                                        const std::string& display_name) const {
  const std::string name = word + std::to_string(device_id());
  DeviceName device;
  device.name = display_name.empty() ? name : display_name;
  device.id = name + suffix;
  return device;
}

void FakeAudioInputDevice::OnData(const media::AudioBus* source,
                                  base::TimeTicks /*capture_time*/,
                                  double /*volume*/) {
  // What is fed now is mixed into the next block.
  if (feed_) {
    if (std::unique_ptr<media::AudioBus> sound = source_->NextBlock()) {
      sound->Scale(static_cast<float>(volume_.load()));
      feed_->OnData(std::move(sound), base::TimeTicks::Now());
    }
  }
  const int frames = source->frames();
  const int channels = source->channels();
  block_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  source->ToInterleaved(frames, block_.data());
  base::AutoLock lock(lock_);
  for (AudioSinkInterface* sink : sinks_) {
    const auto now_ms = static_cast<int>(static_cast<uint32_t>(
        (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds()));
    sink->OnData(block_.data(), frames, frames * kBlocksPerSecond, channels,
                 now_ms);
  }
}

}  // namespace vv
