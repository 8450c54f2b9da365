#include "core/vv/voice/audio_recorder.h"

#include <vector>

#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/channel_layout.h"

namespace vv {

namespace {

// The mixer hands 10 ms buffers.
constexpr int kBuffersPerSecond = 100;

}  // namespace

AudioRecorder::AudioRecorder() : mixer_(CreateAudioMixer()) {}

AudioRecorder::~AudioRecorder() {
  Stop();
}

void AudioRecorder::AddSource(AudioSourceInterface* source) {
  if (source)
    mixer_->AddSource(source);
}

void AudioRecorder::RemoveSource(AudioSourceInterface* source) {
  mixer_->RemoveSource(source);
}

bool AudioRecorder::Start(const std::string& path,
                          int sample_rate,
                          int channels) {
  {
    base::AutoLock lock(lock_);
    if (file_.is_open() || !file_.Open(path, sample_rate, channels))
      return false;
    frames_ = 0;
    sample_rate_ = sample_rate;
    channels_ = channels;
    start_time_ = base::TimeTicks::Now();
    mixing_ = true;
  }
  // A mixer that cannot start records nothing; the file stays empty.
  if (!mixer_->Start(
          media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                                 media::GuessChannelLayout(channels),
                                 sample_rate, sample_rate / kBuffersPerSecond),
          this)) {
    base::AutoLock lock(lock_);
    mixing_ = false;
  }
  return true;
}

void AudioRecorder::Stop() {
  mixer_->Stop();
  base::AutoLock lock(lock_);
  if (!file_.is_open())
    return;
  // The last buffer is rounded to the nearest: the track ends within half
  // a buffer of the stop.
  FillSilenceTo(
      base::TimeTicks::Now() +
      base::TimeDelta::FromMicroseconds(
          base::TimeDelta::kMicrosecondsPerSecond / kBuffersPerSecond / 2));
  file_.Close();
}

bool AudioRecorder::running() {
  base::AutoLock lock(lock_);
  return file_.is_open();
}

int64_t AudioRecorder::frames_written() {
  base::AutoLock lock(lock_);
  return frames_;
}

void AudioRecorder::OnMixedAudio(const media::AudioBus* audio,
                                 const base::TimeTicks& time) {
  if (!audio || audio->frames() <= 0)
    return;
  std::vector<int16_t> samples(static_cast<size_t>(audio->frames()) *
                               static_cast<size_t>(audio->channels()));
  audio->ToInterleaved(audio->frames(), samples.data());
  base::AutoLock lock(lock_);
  if (!file_.is_open())
    return;
  FillSilenceTo(time);
  if (file_.Write(samples.data(), static_cast<size_t>(audio->frames())))
    frames_ += audio->frames();
}

void AudioRecorder::FillSilenceTo(base::TimeTicks until) {
  const int64_t buffer = sample_rate_ / kBuffersPerSecond;
  if (!mixing_ || buffer <= 0)
    return;
  // Counted from the start, so rounding never adds up over many gaps.
  const int64_t due = (until - start_time_).InMicroseconds() * sample_rate_ /
                      base::TimeDelta::kMicrosecondsPerSecond;
  // Whole buffers that end by `until`: a mixed buffer stamped `until` is
  // written right after, and rounding up here would put the track a buffer
  // and a half ahead of the clock.
  const int64_t buffers = (due - frames_) / buffer;
  if (buffers <= 0)
    return;
  const std::vector<int16_t> silence(static_cast<size_t>(buffer * channels_));
  for (int64_t i = 0; i < buffers; ++i) {
    if (!file_.Write(silence.data(), static_cast<size_t>(buffer)))
      return;
    frames_ += buffer;
  }
}

std::unique_ptr<AudioRecorder> CreateAudioRecorder() {
  return std::make_unique<AudioRecorder>();
}

}  // namespace vv
