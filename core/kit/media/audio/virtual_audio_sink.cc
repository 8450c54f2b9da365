#include "media/audio/virtual_audio_sink.h"

#include "media/audio/virtual_audio_input_stream.h"

namespace media {

VirtualAudioSink::VirtualAudioSink(const AudioParameters& params,
                                   VirtualAudioInputStream* target,
                                   AfterCloseCallback after_close_callback)
    : params_(params),
      target_(target),
      after_close_callback_(std::move(after_close_callback)) {
  if (target_)
    target_->AddInput(this, params_);
}

VirtualAudioSink::~VirtualAudioSink() {
  if (target_)
    target_->RemoveInput(this);
}

void VirtualAudioSink::OnData(std::unique_ptr<AudioBus> audio,
                              base::TimeTicks /*arrival_time*/) {
  if (target_)
    target_->QueueInput(this, std::move(audio));
}

void VirtualAudioSink::Close() {
  if (target_) {
    target_->RemoveInput(this);
    target_ = nullptr;
  }
  if (after_close_callback_)
    std::move(after_close_callback_).Run(this);
}

}  // namespace media
