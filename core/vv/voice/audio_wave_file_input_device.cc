#include "core/vv/voice/audio_wave_file_input_device.h"

#include <algorithm>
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

constexpr char kWaveFileDeviceName[] = "File";
constexpr char kWaveFileDeviceIdSuffix[] =
    "-AudioInput-9BCE517F-51D6-40D9-90FE-B6F0076F9848";
constexpr int kWaveFileBlocksPerSecond = 100;

media::AudioParameters TenMillisecondsOf(int sample_rate, int channels) {
  return media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                media::GuessChannelLayout(channels),
                                sample_rate,
                                sample_rate / kWaveFileBlocksPerSecond);
}

}  // namespace

AudioWaveFileInputDevice::AudioWaveFileInputDevice(const std::string& path,
                                                   bool loop,
                                                   bool recording)
    : AudioWaveFileInputDeviceInterface(recording),
      loop_(loop),
      id_(GetDeviceIdAllocator()->Allocate()) {
  file_readable_ = reader_.Open(path);
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->RegisterModule(this);
}

AudioWaveFileInputDevice::~AudioWaveFileInputDevice() {
  StopStreams();
  if (ThreadPool* pool = GetAudioThreadPool())
    pool->DeRegisterModule(this);
}

void AudioWaveFileInputDevice::AddAudioSink(AudioSinkInterface* sink) {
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

void AudioWaveFileInputDevice::RemoveAudioSink(AudioSinkInterface* sink) {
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

void AudioWaveFileInputDevice::StartStreams() {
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
  if (file_readable_) {
    feed_ = std::make_unique<media::VirtualAudioSink>(
        TenMillisecondsOf(reader_.sample_rate(), reader_.channels()),
        input_.get(), media::VirtualAudioSink::AfterCloseCallback());
  }
  input_->Start(this);
}

void AudioWaveFileInputDevice::StopStreams() {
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

uint16_t AudioWaveFileInputDevice::GetId() {
  return id_ ? id_->id() : 0;
}

DeviceName AudioWaveFileInputDevice::GetDeviceName() {
  const std::string name = kWaveFileDeviceName + std::to_string(GetId());
  DeviceName device;
  device.name = display_name_.empty() ? name : display_name_;
  device.id = name + kWaveFileDeviceIdSuffix;
  return device;
}

AudioFormat AudioWaveFileInputDevice::GetFormat() {
  return AudioFormat{kSampleRate, kChannels};
}

void AudioWaveFileInputDevice::SetVolume(double volume) {
  volume_.store(volume);
}

double AudioWaveFileInputDevice::GetVolume() {
  return volume_.load();
}

void AudioWaveFileInputDevice::FeedFile() {
  if (!feed_ || file_ended_)
    return;
  const int rate = reader_.sample_rate();
  const int channels = reader_.channels();
  // A rate that is no multiple of 100 gives blocks of two lengths.
  const auto frames = static_cast<size_t>(
      (rate * (fed_blocks_ % kWaveFileBlocksPerSecond + 1)) /
          kWaveFileBlocksPerSecond -
      (rate * (fed_blocks_ % kWaveFileBlocksPerSecond)) /
          kWaveFileBlocksPerSecond);
  ++fed_blocks_;
  file_block_.resize(frames * static_cast<size_t>(channels));
  size_t read = 0;
  while (read < frames) {
    const size_t got =
        reader_.Read(file_block_.data() + read * static_cast<size_t>(channels),
                     frames - read);
    read += got;
    if (got > 0)
      continue;
    // The end of the file: from the start again, or silence from now on.
    if (!loop_ || reader_.frames() == 0 || !reader_.Rewind()) {
      file_ended_ = true;
      break;
    }
  }
  if (read == 0)
    return;
  std::unique_ptr<media::AudioBus> bus =
      media::AudioBus::Create(channels, static_cast<int>(read));
  bus->FromInterleaved(file_block_.data(), static_cast<int>(read));
  bus->Scale(static_cast<float>(volume_.load()));
  feed_->OnData(std::move(bus), base::TimeTicks::Now());
}

void AudioWaveFileInputDevice::OnData(const media::AudioBus* source,
                                      base::TimeTicks /*capture_time*/,
                                      double /*volume*/) {
  // What is fed now is mixed into the next block.
  FeedFile();
  const int frames = source->frames();
  const int channels = source->channels();
  block_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  source->ToInterleaved(frames, block_.data());
  base::AutoLock lock(lock_);
  for (AudioSinkInterface* sink : sinks_) {
    const auto now_ms = static_cast<int>(static_cast<uint32_t>(
        (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds()));
    sink->OnData(block_.data(), frames, frames * kWaveFileBlocksPerSecond,
                 channels, now_ms);
  }
}

std::unique_ptr<AudioWaveFileInputDeviceInterface>
CreateAudioWaveFileInputDevice(const std::string& path,
                               bool loop,
                               bool recording) {
  return std::make_unique<AudioWaveFileInputDevice>(path, loop, recording);
}

}  // namespace vv
