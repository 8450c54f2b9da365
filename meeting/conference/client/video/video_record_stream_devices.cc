/*
 * Routes frames from the local and remote video managers to one record device per account and
 * device id. Frame callbacks look the device up and feed it under lock_. The record observer
 * callbacks decide whether frames flow at all: for own streams by noting the id that
 * WantsLocalFrames checks, for others by a request to the remote manager.
 */
#include "meeting/conference/client/video/video_record_stream_devices.h"

namespace conf {

VideoRecordStreamDevices::VideoRecordStreamDevices(LocalVideoManager* local,
                                                   RemoteVideoManager* remote,
                                                   std::string own_account)
    : local_(local), remote_(remote), own_account_(std::move(own_account)) {
  local_->AddFrameSink(this);
  remote_->AddFrameSink(this);
}

VideoRecordStreamDevices::~VideoRecordStreamDevices() {
  local_->RemoveFrameSink(this);
  remote_->RemoveFrameSink(this);
}

VideoRecordStreamDevice* VideoRecordStreamDevices::Add(
    const std::string& account,
    uint32_t device_id) {
  base::AutoLock lock(lock_);
  // A new key yields an empty slot that is filled here; an existing device is returned with its
  // stored frames intact. The map keeps ownership, so the pointer is valid until Remove.
  std::unique_ptr<VideoRecordStreamDevice>& device =
      devices_[{account, device_id}];
  if (!device)
    device = std::make_unique<VideoRecordStreamDevice>();
  return device.get();
}

void VideoRecordStreamDevices::Remove(const std::string& account,
                                      uint32_t device_id) {
  // Declared before the lock so that it is destroyed after it: the entry leaves the map under
  // lock_, but the device is deleted once the lock is released.
  std::unique_ptr<VideoRecordStreamDevice> device;
  base::AutoLock lock(lock_);
  auto it = devices_.find({account, device_id});
  if (it == devices_.end())
    return;
  device = std::move(it->second);
  devices_.erase(it);
}

VideoRecordStreamDevice* VideoRecordStreamDevices::Find(
    const std::string& account,
    uint32_t device_id) {
  base::AutoLock lock(lock_);
  auto it = devices_.find({account, device_id});
  return it == devices_.end() ? nullptr : it->second.get();
}

std::vector<uint32_t> VideoRecordStreamDevices::DeviceIdsOf(
    const std::string& account) {
  base::AutoLock lock(lock_);
  std::vector<uint32_t> ids;
  // Keys sort by account, then id, and 0 is the lowest id. With (a,7), (b,1), (b,4), (c,0), asking
  // for b starts at (b,1), collects 1 and 4 and stops at (c,0).
  for (auto it = devices_.lower_bound({account, 0});
       it != devices_.end() && it->first.first == account; ++it) {
    ids.push_back(it->first.second);
  }
  return ids;
}

void VideoRecordStreamDevices::set_own_account(const std::string& account) {
  base::AutoLock lock(lock_);
  own_account_ = account;
}

void VideoRecordStreamDevices::OnLocalFrame(uint32_t device_id,
                                            const MediaStream& frame) {
  base::AutoLock lock(lock_);
  FeedLocked({own_account_, device_id}, frame);
}

void VideoRecordStreamDevices::OnRemoteFrame(const std::string& account,
                                             uint32_t device_id,
                                             const MediaStream& frame) {
  base::AutoLock lock(lock_);
  FeedLocked({account, device_id}, frame);
}

bool VideoRecordStreamDevices::WantsLocalFrames(uint32_t device_id) {
  base::AutoLock lock(lock_);
  // Both are needed: recording may be noted for an id whose device is not in the map, and its
  // frames would have nowhere to go.
  return recorded_own_.count(device_id) &&
         devices_.count({own_account_, device_id});
}

void VideoRecordStreamDevices::OnDeviceRecordStarted(const std::string& account,
                                                     uint32_t device_id) {
  {
    base::AutoLock lock(lock_);
    if (account == own_account_) {
      recorded_own_.insert(device_id);
      return;
    }
  }
  // Called without lock_: frame callbacks arrive with the manager's lock held and then take lock_,
  // so taking the two in the opposite order here could deadlock.
  remote_->SetSinglePointRecording(account, device_id, true);
}

void VideoRecordStreamDevices::OnDeviceRecordStopped(const std::string& account,
                                                     uint32_t device_id) {
  {
    base::AutoLock lock(lock_);
    if (account == own_account_) {
      recorded_own_.erase(device_id);
      return;
    }
  }
  remote_->SetSinglePointRecording(account, device_id, false);
}

void VideoRecordStreamDevices::FeedLocked(const StreamKey& key,
                                          const MediaStream& frame) {
  // Files take the full-size pictures only.
  if (frame.layer != 0)
    return;
  auto it = devices_.find(key);
  // Frames of streams without a device are dropped; feeding does not create one.
  if (it != devices_.end())
    it->second->InputPacket(frame);
}

}  // namespace conf
