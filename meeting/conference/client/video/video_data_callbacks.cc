/*
 * Keeps a list of borrowed callback entries and hands each encoded frame to them in order of
 * registration, choosing the local or the remote form once per frame by what the derived video
 * answers.
 */
#include "meeting/conference/client/video/video_data_callbacks.h"

#include <algorithm>

namespace conf {

VideoDataCallbackDispatcher::VideoDataCallbackDispatcher() = default;
VideoDataCallbackDispatcher::~VideoDataCallbackDispatcher() = default;

bool VideoDataCallbackDispatcher::AddDataCallback(VideoDataCallback* callback) {
  if (!callback || std::find(data_callbacks_.begin(), data_callbacks_.end(),
                             callback) != data_callbacks_.end()) {
    return false;
  }
  // Only the pointer is kept, so the owner must remove the entry before destroying it; the
  // duplicate check compares addresses, not contents.
  data_callbacks_.push_back(callback);
  return true;
}

bool VideoDataCallbackDispatcher::RemoveDataCallback(
    VideoDataCallback* callback) {
  auto it = std::find(data_callbacks_.begin(), data_callbacks_.end(), callback);
  if (it == data_callbacks_.end())
    return false;
  data_callbacks_.erase(it);
  return true;
}

void VideoDataCallbackDispatcher::DeliverToDataCallbacks(
    const MediaStream& frame) const {
  // Leaving first spares a video without entries the virtual calls and the account string on every
  // frame.
  if (data_callbacks_.empty())
    return;
  if (IsLocal()) {
    const uint32_t device_id = GetDeviceId();
    for (VideoDataCallback* callback : data_callbacks_) {
      if (callback->local)
        callback->local.Run(device_id, frame);
    }
    return;
  }
  const std::string account = GetAccount();
  const uint32_t device_id = GetDeviceId();
  for (VideoDataCallback* callback : data_callbacks_) {
    if (callback->remote)
      callback->remote.Run(account, device_id, frame);
  }
}

}  // namespace conf
