// What the video module asks the remote video manager about one remote
// video beyond its state.
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

bool RemoteVideoManager::HasReceiveStream(const std::string& account,
                                          uint32_t device_id) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  return video && video->receive_stream();
}

}  // namespace conf
