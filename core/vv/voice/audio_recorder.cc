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
  }
  // A mixer that cannot start records nothing; the file stays empty.
  mixer_->Start(
      media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                             media::GuessChannelLayout(channels), sample_rate,
                             sample_rate / kBuffersPerSecond),
      this);
  return true;
}

void AudioRecorder::Stop() {
  mixer_->Stop();
  base::AutoLock lock(lock_);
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
                                 const base::TimeTicks& /*time*/) {
  if (!audio || audio->frames() <= 0)
    return;
  std::vector<int16_t> samples(static_cast<size_t>(audio->frames()) *
                               static_cast<size_t>(audio->channels()));
  audio->ToInterleaved(audio->frames(), samples.data());
  base::AutoLock lock(lock_);
  if (file_.Write(samples.data(), static_cast<size_t>(audio->frames())))
    frames_ += audio->frames();
}

std::unique_ptr<AudioRecorder> CreateAudioRecorder() {
  return std::make_unique<AudioRecorder>();
}

}  // namespace vv
