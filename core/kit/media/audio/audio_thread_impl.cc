/*
 * A thread that fails to start ends the process at construction, and destruction stops the thread
 * even without an earlier Stop().
 */
#include "media/audio/audio_thread_impl.h"

#include "base/logging.h"

namespace media {

AudioThreadImpl::AudioThreadImpl() : thread_("AudioThread") {
  CHECK(thread_.Start());
}

AudioThreadImpl::~AudioThreadImpl() {
  thread_.Stop();
}

void AudioThreadImpl::Stop() {
  thread_.Stop();
}

scoped_refptr<base::SingleThreadTaskRunner> AudioThreadImpl::GetTaskRunner() {
  return thread_.task_runner();
}

}  // namespace media
