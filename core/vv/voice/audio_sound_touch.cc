#include "core/vv/voice/audio_sound_touch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/audio_shifter.h"

namespace vv {

namespace {

// SoundTouch works on floats here; blocks cross as 16-bit samples.
float SoundTouchSampleToFloat(int16_t v) {
  return v < 0 ? v / 32768.0f : v / 32767.0f;
}

int16_t SoundTouchSampleFromFloat(float f) {
  if (f <= -1.0f)
    return -32768;
  if (f >= 1.0f)
    return 32767;
  return static_cast<int16_t>(f < 0 ? f * 32768.0f : f * 32767.0f);
}

}  // namespace

std::unique_ptr<AudioSoundTouchInterface> CreateAudioSoundTouch() {
  return std::make_unique<AudioSoundTouch>();
}

AudioSoundTouch::AudioSoundTouch(const base::TickClock* clock)
    : clock_(clock ? clock : base::DefaultTickClock::GetInstance()),
      worker_("AudioSoundTouch") {
  worker_.Start();
}

AudioSoundTouch::~AudioSoundTouch() {
  worker_.task_runner()->PostTask(
      base::Location("~AudioSoundTouch", __FILE__, __LINE__),
      base::BindOnce(&AudioSoundTouch::ReleaseProcessor,
                     base::Unretained(this)));
  worker_.Stop();
}

int AudioSoundTouch::OnData(int16_t* samples,
                            int frames,
                            int sample_rate,
                            int channels) {
  if (!samples || frames <= 0 || channels <= 0 || channels > kMaxChannels ||
      sample_rate < media::kMinAudioSampleRate ||
      sample_rate > media::kMaxAudioSampleRate ||
      frames > sample_rate * media::kMaxAudioBufferSeconds) {
    return -1;
  }
  const size_t count = static_cast<size_t>(frames) * channels;
  std::vector<int16_t> block(samples, samples + count);
  worker_.task_runner()->PostTask(
      base::Location("OnData", __FILE__, __LINE__),
      base::BindOnce(&AudioSoundTouch::ProcessBlock, base::Unretained(this),
                     std::move(block), frames, sample_rate, channels));

  base::AutoLock hold(lock_);
  if (!shifter_ || shifter_->sample_rate() != sample_rate_.load() ||
      shifter_->channels() != channels) {
    return -1;
  }
  std::unique_ptr<media::AudioBus> bus =
      media::AudioBus::Create(channels, frames);
  shifter_->Pull(bus.get(), clock_->NowTicks());
  bus->ToInterleaved(frames, samples);
  return 0;
}

void AudioSoundTouch::SetPitchSemiTones(int semitones) {
  worker_.task_runner()->PostTask(
      base::Location("SetPitchSemiTones", __FILE__, __LINE__),
      base::BindOnce(&AudioSoundTouch::DoSetPitchSemiTones,
                     base::Unretained(this), semitones));
}

void AudioSoundTouch::WaitForWorkerForTesting() {
  base::WaitableEvent done;
  worker_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

void AudioSoundTouch::DoSetPitchSemiTones(int semitones) {
  const int clamped = std::clamp(semitones, -kMaxSemiTones, kMaxSemiTones);
  if (clamped == semitones_)
    return;
  semitones_ = clamped;
  Configure();
}

void AudioSoundTouch::Configure() {
  const int rate = sample_rate_.load();
  if (rate == 0 || channels_ == 0)
    return;
  processor_ = std::make_unique<soundtouch::SoundTouch>();
  processor_->setChannels(static_cast<unsigned>(channels_));
  processor_->setSampleRate(static_cast<unsigned>(rate));
  processor_->setTempoChange(0);
  processor_->setPitchSemiTones(semitones_);
  processor_->setRateChange(0);
  processor_->setSetting(SETTING_USE_QUICKSEEK, 0);
  processor_->setSetting(SETTING_USE_AA_FILTER, 1);
  processor_->setSetting(SETTING_SEQUENCE_MS, 40);
  processor_->setSetting(SETTING_SEEKWINDOW_MS, 15);
  processor_->setSetting(SETTING_OVERLAP_MS, 8);

  pending_capacity_ = static_cast<size_t>(rate) * channels_ / 10;
  pending_ = std::make_unique<int16_t[]>(pending_capacity_);
  pending_count_ = 0;

  auto shifter = std::make_unique<media::AudioShifter>(
      base::TimeDelta::FromSeconds(1), base::TimeDelta::FromMilliseconds(20),
      base::TimeDelta::FromSeconds(1), rate, channels_);
  base::AutoLock hold(lock_);
  shifter_ = std::move(shifter);
}

void AudioSoundTouch::ProcessBlock(std::vector<int16_t> block,
                                   int frames,
                                   int sample_rate,
                                   int channels) {
  if (sample_rate != sample_rate_.load() || channels != channels_) {
    sample_rate_.store(sample_rate);
    channels_ = channels;
    Configure();
  }
  if (!processor_)
    return;
  put_floats_.resize(block.size());
  std::transform(block.begin(), block.end(), put_floats_.begin(),
                 SoundTouchSampleToFloat);
  processor_->putSamples(put_floats_.data(), static_cast<unsigned>(frames));

  const int max_frames = kReceiveBufferSamples / channels_;
  receive_floats_.resize(kReceiveBufferSamples);
  for (;;) {
    const int n = static_cast<int>(processor_->receiveSamples(
        receive_floats_.data(), static_cast<unsigned>(max_frames)));
    if (n <= 0)
      break;
    const size_t received = static_cast<size_t>(n) * channels_;
    std::transform(receive_floats_.begin(), receive_floats_.begin() + received,
                   receive_buffer_, SoundTouchSampleFromFloat);
    if (pending_count_ + received > pending_capacity_) {
      const size_t capacity = pending_count_ + received;
      auto grown = std::make_unique<int16_t[]>(capacity);
      std::copy(pending_.get(), pending_.get() + pending_count_, grown.get());
      pending_ = std::move(grown);
      pending_capacity_ = capacity;
    }
    std::copy(receive_buffer_, receive_buffer_ + received,
              pending_.get() + pending_count_);
    pending_count_ += received;
    PushPending(frames);
  }
}

void AudioSoundTouch::PushPending(int frames) {
  const size_t block = static_cast<size_t>(frames) * channels_;
  size_t start = 0;
  while (pending_count_ - start > block) {
    std::unique_ptr<media::AudioBus> bus =
        media::AudioBus::Create(channels_, frames);
    bus->FromInterleaved(pending_.get() + start, frames);
    start += block;
    base::AutoLock hold(lock_);
    shifter_->Push(std::move(bus), clock_->NowTicks());
  }
  std::memmove(pending_.get(), pending_.get() + start,
               (pending_count_ - start) * sizeof(int16_t));
  pending_count_ -= start;
}

void AudioSoundTouch::ReleaseProcessor() {
  processor_.reset();
  pending_.reset();
  pending_count_ = 0;
  pending_capacity_ = 0;
}

}  // namespace vv
