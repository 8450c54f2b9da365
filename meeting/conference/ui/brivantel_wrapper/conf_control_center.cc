#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

namespace {

ConfControlCenter::SignalFollower g_notepads_follower = nullptr;

}  // namespace

void ConfControlCenter::SetScreenShareNotepadsFollower(
    SignalFollower follower) {
  g_notepads_follower = follower;
}

ConfControlCenter::ConfControlCenter() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  if (ConfAudioWrapper* audio = data_center->audio_wrapper())
    audio->AddObserver(this);
  if (g_notepads_follower)
    g_notepads_follower(this);
}

ConfControlCenter::~ConfControlCenter() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return;
  if (ConfAudioWrapper* audio = data_center->audio_wrapper())
    audio->RemoveObserver(this);
}

}  // namespace conf
