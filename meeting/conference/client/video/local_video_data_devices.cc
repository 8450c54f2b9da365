// LocalVideoManager: data callbacks on local videos and the local videos
// of devices that leave the engine's list.
#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "meeting/conference/client/video/local_video_manager.h"

namespace conf {

// Once the callback is in place, OnPacket starts delivering the frames of a video that is not
// being sent. The result is -2000 when the device has no local video or the callback is not
// accepted; a missing layer 0 is no error.
int LocalVideoManager::SetLocalRenderFlag(uint32_t device_id,
                                          VideoDataCallback* callback) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->AddDataCallback(callback))
    return -2000;
  // The new consumer starts with a whole picture.
  if (VideoSendLayer* layer = video->layer(0))
    layer->RequestKeyFrame();
  return 0;
}

int LocalVideoManager::ClearLocalRenderFlag(uint32_t device_id,
                                            VideoDataCallback* callback) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->RemoveDataCallback(callback))
    return -2000;
  return 0;
}

// Asks layer 0 alone, the one local consumers are fed from; an unknown device is ignored.
void LocalVideoManager::RequestKeyFrame(uint32_t device_id) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (VideoSendLayer* layer = video ? video->layer(0) : nullptr)
    layer->RequestKeyFrame();
}

// Called by OnPacket for layer 0 only. Frames go out unencrypted, to the data callbacks first and
// then to the sinks. Both run with lock_ held, so they must not call back into methods that take
// it.
void LocalVideoManager::DeliverUnsentLocked(LocalVideo* video,
                                            VideoSendLayer* layer,
                                            vv::MediaPacket packet) {
  if (!layer->AddPacket(std::move(packet)))
    return;
  // Nothing waits for the network here, so the layer's queue stays empty
  // and its encoder rate is left alone.
  while (layer->HasFrame()) {
    std::unique_ptr<MediaStream> frame = layer->TakeFrame();
    if (!frame || !frame->payload)
      continue;
    video->DeliverToDataCallbacks(*frame);
    for (LocalFrameSink* sink : sinks_)
      sink->OnLocalFrame(video->device_id(), *frame);
  }
}

int LocalVideoManager::AddExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* device) {
  return engine_->GetVideoDeviceModule()->AddExternalDevice(device);
}

int LocalVideoManager::RemoveExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* device) {
  return engine_->GetVideoDeviceModule()->RemoveExternalDevice(device);
}

void LocalVideoManager::SetDeviceRemovedCallback(
    DeviceRemovedCallback callback) {
  base::AutoLock lock(lock_);
  device_removed_callback_ = std::move(callback);
}

void LocalVideoManager::OnVideoDevicesChanged() {
  const std::vector<vv::VideoDeviceInfo> devices = GetDevices();
  std::vector<std::unique_ptr<LocalVideo>> gone;
  DeviceRemovedCallback callback;
  {
    base::AutoLock lock(lock_);
    for (auto it = videos_.begin(); it != videos_.end();) {
      const uint32_t id = (*it)->device_id();
      const bool listed = std::any_of(devices.begin(), devices.end(),
                                      [id](const vv::VideoDeviceInfo& device) {
                                        return device.identity.value == id;
                                      });
      if (listed) {
        ++it;
        continue;
      }
      LOG(INFO) << "video_local: device " << id << " left the device list";
      // Must come before StopSend, which clears the sent and registered flags UnregisterLocked
      // needs to see before it tells the server.
      UnregisterLocked(it->get());
      (*it)->StopSend();
      gone.push_back(std::move(*it));
      it = videos_.erase(it);
    }
    // Copied under the lock and run after its release, so the callback may call the manager and a
    // concurrent replacement does not disturb it.
    callback = device_removed_callback_;
  }
  // The capturers and send streams stop outside the lock: their last
  // packets may still want it.
  std::vector<uint32_t> ids;
  // The ids are taken while the videos still exist. The callback runs after they are destroyed, so
  // the device's capturer is already released when it is told.
  for (const auto& video : gone)
    ids.push_back(video->device_id());
  gone.clear();
  if (callback) {
    for (uint32_t id : ids)
      callback.Run(id);
  }
}

}  // namespace conf
