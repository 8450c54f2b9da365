// RemoteVideoManager: delayed release of remote videos whose last preview
// went, and their expiry on the module's clock.
#include "base/logging.h"
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

void RemoteVideoManager::SetDelayedRelease(bool delayed) {
  base::AutoLock lock(lock_);
  delayed_release_ = delayed;
}

bool RemoteVideoManager::IsDelayedRelease() {
  base::AutoLock lock(lock_);
  return delayed_release_;
}

void RemoteVideoManager::ExpireIdleLocked(base::TimeTicks now) {
  for (auto it = videos_.begin(); it != videos_.end();) {
    RemoteVideo* video = it->get();
    if (!video->IsIdleExpired(now)) {
      ++it;
      continue;
    }
    LOG(INFO) << "video_remote: idle video of " << video->account()
              << " device " << video->device_id() << " released";
    UnsubscribeLocked(video);
    it = videos_.erase(it);
  }
}

}  // namespace conf
