// One input of a VirtualAudioInputStream: made with its own format and the
// target stream (which it joins at once), it queues the buffers it is given
// for the target's next mixes. Close() leaves the target. OnData and Close
// may be called from any thread, but not at the same time as each other.

#ifndef MEDIA_AUDIO_VIRTUAL_AUDIO_SINK_H_
#define MEDIA_AUDIO_VIRTUAL_AUDIO_SINK_H_

#include <memory>

#include "base/callback.h"
#include "base/time.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_parameters.h"

namespace media {

class VirtualAudioInputStream;

class VirtualAudioSink {
 public:
  // Run by Close(), with the sink; an empty callback leaves it to its owner.
  using AfterCloseCallback = base::OnceCallback<void(VirtualAudioSink*)>;

  VirtualAudioSink(const AudioParameters& params,
                   VirtualAudioInputStream* target,
                   AfterCloseCallback after_close_callback);
  // Leaves the target if Close() was not called.
  ~VirtualAudioSink();

  // Queues |audio| (the sink's channel count) for mixing; |arrival_time| is
  // when it arrived. Nothing happens after Close().
  void OnData(std::unique_ptr<AudioBus> audio, base::TimeTicks arrival_time);
  void Close();

  const AudioParameters& params() const { return params_; }

 private:
  const AudioParameters params_;
  VirtualAudioInputStream* target_;
  AfterCloseCallback after_close_callback_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_VIRTUAL_AUDIO_SINK_H_
