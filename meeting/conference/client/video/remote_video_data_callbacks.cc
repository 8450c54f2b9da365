// RemoteVideoManager: data callbacks on remote videos.
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

int RemoteVideoManager::SetRemoteRenderFlag(const std::string& account,
                                            uint32_t device_id,
                                            VideoDataCallback* callback) {
  if (!callback)
    return -2000;
  base::AutoLock lock(lock_);
  RemoteVideo* video = GetOrMakeLocked(account, device_id, -1);
  const bool added = video->AddDataCallback(callback);
  ReviewLocked(account, device_id);
  return added ? 0 : -2000;
}

int RemoteVideoManager::ClearRemoteRenderFlag(const std::string& account,
                                              uint32_t device_id,
                                              VideoDataCallback* callback) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  if (!video || !video->RemoveDataCallback(callback))
    return -2000;
  ReviewLocked(account, device_id);
  return 0;
}

}  // namespace conf
