#include "core/vv/voice/audio_beeping_input_device.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/time.h"
#include "core/vv/vv_thread_pool.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/channel_layout.h"
#include "media/audio/virtual_audio_input_stream.h"
#include "media/audio/virtual_audio_sink.h"

namespace vv {

namespace {

constexpr char kBeepingDeviceName[] = "Beeping";
constexpr char kBeepingDeviceIdSuffix[] =
    "-AudioInput-9BCE517F-51D6-40D9-90FE-B6F0076F9848";
constexpr int kBeepingBlocksPerSecond = 100;

media::AudioParameters BeepingBlockParameters() {
  return media::AudioParameters(
      media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
      media::GuessChannelLayout(AudioBeepingInputDevice::kChannels),
      AudioBeepingInputDevice::kSampleRate,
      AudioBeepingInputDevice::kSampleRate / kBeepingBlocksPerSecond);
}

}  // namespace

AudioBeepingInputDevice::AudioBeepingInputDevice()
    : id_(GetDeviceIdAllocator()->Allocate()),
      source_(BeepingBlockParameters()) {
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->RegisterModule(this);
}

AudioBeepingInputDevice::~AudioBeepingInputDevice() {
  StopStreams();
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->DeRegisterModule(this);
}

void AudioBeepingInputDevice::AddAudioSink(AudioSinkInterface* sink) {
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

void AudioBeepingInputDevice::RemoveAudioSink(AudioSinkInterface* sink) {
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

void AudioBeepingInputDevice::StartStreams() {
  ThreadPool* pool = GetAudioThreadPool();
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      pool ? pool->GetModuleTaskRunner(this) : nullptr;
  if (!runner || input_)
    return;
  auto input = std::make_unique<media::VirtualAudioInputStream>(
      BeepingBlockParameters(), std::move(runner),
      media::VirtualAudioInputStream::AfterCloseCallback());
  if (!input->Open())
    return;
  input_ = std::move(input);
  feed_ = std::make_unique<media::VirtualAudioSink>(
      BeepingBlockParameters(), input_.get(),
      media::VirtualAudioSink::AfterCloseCallback());
  input_->Start(this);
}

void AudioBeepingInputDevice::StopStreams() {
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

uint16_t AudioBeepingInputDevice::GetId() {
  return id_ ? id_->id() : 0;
}

DeviceName AudioBeepingInputDevice::GetDeviceName() {
  const std::string name = kBeepingDeviceName + std::to_string(GetId());
  DeviceName device;
  device.name = display_name_.empty() ? name : display_name_;
  device.id = name + kBeepingDeviceIdSuffix;
  return device;
}

AudioFormat AudioBeepingInputDevice::GetFormat() {
  return AudioFormat{kSampleRate, kChannels};
}

void AudioBeepingInputDevice::SetVolume(double volume) {
  volume_.store(volume);
}

double AudioBeepingInputDevice::GetVolume() {
  return volume_.load();
}

void AudioBeepingInputDevice::OnData(const media::AudioBus* source,
                                     base::TimeTicks /*capture_time*/,
                                     double /*volume*/) {
  // What is fed now is mixed into the next block.
  if (feed_) {
    std::unique_ptr<media::AudioBus> beeps = media::AudioBus::Create(
        kChannels, kSampleRate / kBeepingBlocksPerSecond);
    source_.OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0,
                       beeps.get());
    beeps->Scale(static_cast<float>(volume_.load()));
    feed_->OnData(std::move(beeps), base::TimeTicks::Now());
  }
  const int frames = source->frames();
  const int channels = source->channels();
  block_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  source->ToInterleaved(frames, block_.data());
  base::AutoLock lock(lock_);
  for (AudioSinkInterface* sink : sinks_) {
    const auto now_ms = static_cast<int>(static_cast<uint32_t>(
        (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds()));
    sink->OnData(block_.data(), frames, frames * kBeepingBlocksPerSecond,
                 channels, now_ms);
  }
}

std::unique_ptr<AudioBeepingInputDeviceInterface>
CreateAudioBeepingInputDevice() {
  return std::make_unique<AudioBeepingInputDevice>();
}

}  // namespace vv
