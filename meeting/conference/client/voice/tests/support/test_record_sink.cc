#include "meeting/conference/client/voice/tests/support/test_record_sink.h"

#include <algorithm>

namespace conf {

TestMediaRecording::TestMediaRecording() = default;
TestMediaRecording::~TestMediaRecording() = default;

void TestMediaRecording::AddAudioSource(vv::AudioSourceInterface* source) {
  base::AutoLock lock(lock_);
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void TestMediaRecording::RemoveAudioSource(vv::AudioSourceInterface* source) {
  base::AutoLock lock(lock_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source),
                 sources_.end());
}

std::vector<vv::AudioSourceInterface*> TestMediaRecording::sources() {
  base::AutoLock lock(lock_);
  return sources_;
}

}  // namespace conf
