// The kit's own audio thread, "AudioThread", started at construction.

#ifndef MEDIA_AUDIO_AUDIO_THREAD_IMPL_H_
#define MEDIA_AUDIO_AUDIO_THREAD_IMPL_H_

#include "base/thread.h"
#include "media/audio/audio_thread.h"

namespace media {

class AudioThreadImpl : public AudioThread {
 public:
  AudioThreadImpl();
  ~AudioThreadImpl() override;

  void Stop() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;

 private:
  base::Thread thread_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_THREAD_IMPL_H_
