// The thread the audio manager does its work on.

#ifndef MEDIA_AUDIO_AUDIO_THREAD_H_
#define MEDIA_AUDIO_AUDIO_THREAD_H_

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace media {

class AudioThread {
 public:
  virtual ~AudioThread() = default;
  // Ends the thread after the tasks already posted. Called once.
  virtual void Stop() = 0;
  virtual scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_THREAD_H_
