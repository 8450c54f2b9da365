#include "meeting/conference/client/common/single_point_media_recorder.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "media/audio/audio_parameters.h"

namespace vv {

SinglePointMediaRecorder::SinglePointMediaRecorder(int sample_rate,
                                                   int channels)
    : sample_rate_(sample_rate > 0 ? sample_rate : 48000),
      channels_(channels == 1 ? 1 : 2) {}

SinglePointMediaRecorder::~SinglePointMediaRecorder() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Stop();
}

void SinglePointMediaRecorder::AddFile(
    scoped_refptr<SinglePointRecordFile> file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!file)
    return;
  base::AutoLock lock(lock_);
  for (const Output& output : outputs_) {
    if (output.file == file)
      return;
  }
  outputs_.push_back(Output{std::move(file), false});
  OpenLocked(&outputs_.back());
}

void SinglePointMediaRecorder::OpenLocked(Output* output) {
  if (!running_ || output->open)
    return;
  output->open = output->file->Open();
  if (!output->open)
    LOG(ERROR) << "single_point_record: an output file cannot be made";
}

void SinglePointMediaRecorder::SetPacketSource(VideoPacketSource* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (source) {
    if (source_)
      return;
    {
      base::AutoLock lock(lock_);
      if (stopped_)
        return;
      awaiting_key_ = true;
    }
    source_ = source;
    // Not under lock_: the source replays its frames into OnVideoFrame.
    source_->AddPacketReceiver(this);
    return;
  }
  if (!source_)
    return;
  VideoPacketSource* attached = std::exchange(source_, nullptr);
  attached->RemovePacketReceiver(this);
}

void SinglePointMediaRecorder::AddAudioSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!source || HasAudioSource(source))
    return;
  {
    base::AutoLock lock(lock_);
    if (stopped_)
      return;
  }
  if (!mixer_)
    mixer_ = CreateAudioMixer();
  audio_sources_.push_back(source);
  mixer_->AddSource(source);
  StartMix();
}

void SinglePointMediaRecorder::StartMix() {
  if (mixing_ || !mixer_ || audio_sources_.empty() || !running())
    return;
  mixing_ = mixer_->Start(
      media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                             channels_ == 1 ? media::CHANNEL_LAYOUT_MONO
                                            : media::CHANNEL_LAYOUT_STEREO,
                             sample_rate_, sample_rate_ / 100),
      this);
  if (!mixing_)
    LOG(ERROR) << "single_point_record: no audio mix; video only";
}

void SinglePointMediaRecorder::RemoveAudioSource(AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find(audio_sources_.begin(), audio_sources_.end(), source);
  if (it == audio_sources_.end())
    return;
  audio_sources_.erase(it);
  mixer_->RemoveSource(source);
}

void SinglePointMediaRecorder::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  {
    base::AutoLock lock(lock_);
    if (running_ || stopped_)
      return;
    running_ = true;
    for (Output& output : outputs_)
      OpenLocked(&output);
  }
  StartMix();
}

void SinglePointMediaRecorder::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SetPacketSource(nullptr);
  // Destroying the mixer stops the mix and lets go of every source.
  mixer_.reset();
  mixing_ = false;
  audio_sources_.clear();
  base::AutoLock lock(lock_);
  if (stopped_)
    return;
  stopped_ = true;
  running_ = false;
  for (Output& output : outputs_) {
    if (output.open)
      output.file->Close();
    output.open = false;
  }
}

VideoPacketSource* SinglePointMediaRecorder::packet_source() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return source_;
}

bool SinglePointMediaRecorder::HasAudioSource(
    AudioSourceInterface* source) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::find(audio_sources_.begin(), audio_sources_.end(), source) !=
         audio_sources_.end();
}

bool SinglePointMediaRecorder::running() const {
  base::AutoLock lock(lock_);
  return running_;
}

void SinglePointMediaRecorder::OnVideoFrame(const EncodedVideoFrame& frame) {
  base::AutoLock lock(lock_);
  if (!running_ || !frame.payload)
    return;
  if (awaiting_key_) {
    if (!frame.key_frame)
      return;
    awaiting_key_ = false;
  }
  for (Output& output : outputs_) {
    if (output.open)
      output.file->WriteVideoFrame(frame);
  }
}

void SinglePointMediaRecorder::OnMixedAudio(const media::AudioBus* audio,
                                            const base::TimeTicks& /*time*/) {
  base::AutoLock lock(lock_);
  if (!running_ || !audio)
    return;
  for (Output& output : outputs_) {
    if (output.open)
      output.file->WriteAudio(*audio);
  }
}

scoped_refptr<SinglePointMediaRecordInterface> CreateSinglePointMediaRecorder(
    int sample_rate,
    int channels) {
  return base::MakeRefCounted<SinglePointMediaRecorder>(sample_rate, channels);
}

}  // namespace vv
