#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"

namespace conf {

namespace {

ConfControlCenter::SignalFollower g_notepads_follower = nullptr;

}  // namespace

void ConfControlCenter::SetScreenShareNotepadsFollower(
    SignalFollower follower) {
  g_notepads_follower = follower;
}

ConfControlCenter::ConfControlCenter(ConfAudioWrapper* audio,
                                     RecordingSession* recording)
    : audio_(audio), recording_(recording) {
  if (audio_)
    audio_->AddObserver(this);
  if (g_notepads_follower)
    g_notepads_follower(this);
}

ConfControlCenter::~ConfControlCenter() {
  if (audio_)
    audio_->RemoveObserver(this);
}

}  // namespace conf
