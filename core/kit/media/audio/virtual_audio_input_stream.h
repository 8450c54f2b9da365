// An input stream with no device behind it: every buffer period (frames per
// buffer / sample rate), on the worker task runner, it mixes what its
// attached inputs (VirtualAudioSink) have queued, each converted to the
// stream's sample rate and channel count and taken at unit gain, and hands
// the sum to its callback. An input with nothing queued adds silence.
//
// Threads: construction, Open, Start, Stop and Close on the owner's
// sequence; the mixing runs on the worker; inputs attach, detach and queue
// from any thread. Stop() returns once the callback is called no more; the
// callback must therefore not call Stop() itself.

#ifndef MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_
#define MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_

#include <memory>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "media/audio/audio_bus.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_parameters.h"

namespace media {

class VirtualAudioSink;

class VirtualAudioInputStream : public AudioInputStream {
 public:
  // Run by Close(), with the stream; an empty callback leaves the stream to
  // its owner.
  using AfterCloseCallback = base::OnceCallback<void(VirtualAudioInputStream*)>;

  VirtualAudioInputStream(
      const AudioParameters& params,
      scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
      AfterCloseCallback after_close_callback);
  ~VirtualAudioInputStream() override;

  // False for invalid parameters.
  bool Open() override;
  void Start(AudioInputCallback* callback) override;
  void Stop() override;
  void Close() override;

  const AudioParameters& params() const { return params_; }

  // Taken by VirtualAudioSink. An input's queue holds at most one second.
  void AddInput(VirtualAudioSink* input, const AudioParameters& params);
  void RemoveInput(VirtualAudioSink* input);
  void QueueInput(VirtualAudioSink* input, std::unique_ptr<AudioBus> audio);
  size_t num_inputs() const;

 private:
  // What the worker's posted mixes share with the stream: it stays alive
  // until the last mix task has run, whenever the stream goes.
  class Core;

  const AudioParameters params_;
  const scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner_;
  AfterCloseCallback after_close_callback_;
  bool open_ = false;
  bool started_ = false;
  scoped_refptr<Core> core_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_
