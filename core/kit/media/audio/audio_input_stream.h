// A source of captured audio: opened, started with a callback that receives
// every buffer on the stream's own thread, stopped and closed by its owner.
// Close() ends the stream's use; whether it also deletes the stream is said
// by the class that makes it.

#ifndef MEDIA_AUDIO_AUDIO_INPUT_STREAM_H_
#define MEDIA_AUDIO_AUDIO_INPUT_STREAM_H_

#include "base/time.h"
#include "media/audio/audio_bus.h"

namespace media {

class AudioInputStream {
 public:
  class AudioInputCallback {
   public:
    // One captured buffer in the stream's format, valid during the call;
    // |capture_time| on the monotonic clock; |volume| 0 to 1.
    virtual void OnData(const AudioBus* source,
                        base::TimeTicks capture_time,
                        double volume) = 0;
    virtual void OnError() = 0;

   protected:
    virtual ~AudioInputCallback() = default;
  };

  virtual ~AudioInputStream() = default;

  virtual bool Open() = 0;
  // |callback| must outlive Stop().
  virtual void Start(AudioInputCallback* callback) = 0;
  // Returns once |callback| is called no more.
  virtual void Stop() = 0;
  virtual void Close() = 0;

  virtual double GetMaxVolume() { return 1.0; }
  virtual void SetVolume(double volume) { volume_ = volume; }
  virtual double GetVolume() { return volume_; }
  // False when the stream has no gain control of its own.
  virtual bool SetAutomaticGainControl(bool /*enabled*/) { return false; }
  virtual bool IsMuted() { return false; }

 private:
  double volume_ = 1.0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_INPUT_STREAM_H_
