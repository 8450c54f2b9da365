// VideoModuleImpl: what net-render forwarding follows: the own cameras that
// are previewed, the other attendees' videos that are shown, and key
// frames for a forwarding that dropped frames.
#include <algorithm>

#include "meeting/conference/client/video/video_module_impl.h"

namespace conf {

namespace {

// Played-back sessions are not the own cameras.
constexpr uint32_t kPlaybackDeviceKind = 4;

}  // namespace

std::vector<uint32_t> VideoModuleImpl::GetPreviewingLocalVideos() const {
  base::AutoLock lock(shown_lock_);
  std::vector<uint32_t> ids;
  for (const auto& [device, count] : local_previews_) {
    if (count > 0 && ((device >> 16) & 0xF) != kPlaybackDeviceKind)
      ids.push_back(device);
  }
  return ids;
}

std::vector<std::pair<std::string, uint32_t>>
VideoModuleImpl::GetShownRemoteVideos() const {
  base::AutoLock lock(shown_lock_);
  return shown_remote_;
}

void VideoModuleImpl::RequestLocalKeyFrame(uint32_t device_id) {
  local_->RequestKeyFrame(device_id);
}

void VideoModuleImpl::NoteLocalPreview(uint32_t device_id, bool added) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(interface_sequence_checker_);
  bool changed = false;
  {
    base::AutoLock lock(shown_lock_);
    int& count = local_previews_[device_id];
    count += added ? 1 : -1;
    changed = added ? count == 1 : count == 0;
    if (count <= 0)
      local_previews_.erase(device_id);
  }
  if (changed && shared_data())
    shared_data()->OnLocalPreviewStateChanged(device_id, added);
}

void VideoModuleImpl::NoteRemoteShown(const std::string& account,
                                      uint32_t device_id,
                                      bool shown) {
  base::AutoLock lock(shown_lock_);
  const std::pair<std::string, uint32_t> video(account, device_id);
  std::erase(shown_remote_, video);
  if (shown)
    shown_remote_.push_back(video);
}

}  // namespace conf
