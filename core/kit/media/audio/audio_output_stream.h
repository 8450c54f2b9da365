// A sink of audio for a device: started with a source that is asked for
// every buffer on the stream's own thread.

#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_STREAM_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_STREAM_H_

#include "base/time.h"
#include "media/audio/audio_bus.h"

namespace media {

class AudioOutputStream {
 public:
  class AudioSourceCallback {
   public:
    // Fills |dest| with the audio to be heard |delay| after
    // |delay_timestamp|; returns the frames filled (the rest is silence).
    virtual int OnMoreData(base::TimeDelta delay,
                           base::TimeTicks delay_timestamp,
                           int prior_frames_skipped,
                           AudioBus* dest) = 0;
    virtual void OnError() = 0;

   protected:
    virtual ~AudioSourceCallback() = default;
  };

  virtual ~AudioOutputStream() = default;

  virtual bool Open() = 0;
  virtual void Start(AudioSourceCallback* callback) = 0;
  // Returns once |callback| is called no more.
  virtual void Stop() = 0;
  virtual void SetVolume(double volume) = 0;
  virtual void GetVolume(double* volume) = 0;
  virtual void Close() = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_STREAM_H_
