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
                                     RecordingSession* recording,
                                     RosterModel* roster)
    : audio_(audio), recording_(recording) {
  if (audio_)
    audio_->AddObserver(this);
  if (roster) {
    connect(this, &ConfControlCenter::sig_LoadOnlineAccountList, roster,
            &RosterModel::AppendAccounts);
  }
  if (g_notepads_follower)
    g_notepads_follower(this);
}

ConfControlCenter::~ConfControlCenter() {
  if (audio_)
    audio_->RemoveObserver(this);
}

}  // namespace conf
