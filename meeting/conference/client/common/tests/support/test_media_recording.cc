/*
 * Keeps the audio and video sources it is given in two lists under one lock, without repeats, and
 * acts as the sink of its video sources. Adding a video source subscribes this object to it and
 * removing it unsubscribes, while audio sources are only listed.
 */
#include "meeting/conference/client/common/tests/support/test_media_recording.h"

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
  // A source that was not listed leaves the list as it was.
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source),
                 sources_.end());
}

std::vector<vv::AudioSourceInterface*> TestMediaRecording::sources() {
  base::AutoLock lock(lock_);
  return sources_;
}

void TestMediaRecording::AddVideoSource(vv::VideoSourceInterface* source) {
  {
    base::AutoLock lock(lock_);
    if (std::find(video_sources_.begin(), video_sources_.end(), source) !=
        video_sources_.end()) {
      // A repeated add ends here, so the source is not subscribed to a second time.
      return;
    }
    video_sources_.push_back(source);
  }
  // Outside the lock: the source may hand a picture at once.
  source->AddOrUpdateVideoSink(this, vv::VideoSinkWants());
}

void TestMediaRecording::RemoveVideoSource(vv::VideoSourceInterface* source) {
  {
    base::AutoLock lock(lock_);
    if (std::find(video_sources_.begin(), video_sources_.end(), source) ==
        video_sources_.end()) {
      // An unlisted source is never asked to drop a sink.
      return;
    }
    std::erase(video_sources_, source);
  }
  // Called after the lock is released, as in AddVideoSource, so the source's code never runs under
  // it.
  source->RemoveVideoSink(this);
}

int TestMediaRecording::GetVideoSourceCount() {
  base::AutoLock lock(lock_);
  return static_cast<int>(video_sources_.size());
}

bool TestMediaRecording::HasVideoSources() {
  // Takes no lock itself: GetVideoSourceCount does, and base::Lock cannot be taken twice by one
  // thread.
  return GetVideoSourceCount() > 0;
}

bool TestMediaRecording::ContainsVideoSource(vv::VideoSourceInterface* source) {
  base::AutoLock lock(lock_);
  return std::find(video_sources_.begin(), video_sources_.end(), source) !=
         video_sources_.end();
}

void TestMediaRecording::OnFrame(const vv::VideoFrame& /*frame*/) {
  ++pictures_;
}

}  // namespace conf
