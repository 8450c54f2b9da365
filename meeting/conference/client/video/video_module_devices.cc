// VideoModuleImpl: external video devices, the playback track manager that
// registers played-back sessions as such devices, and data callbacks,
// handed to the managers.
#include "meeting/conference/client/video/video_module_impl.h"

#include <memory>

#include "meeting/conference/client/video/video_playback.h"

namespace conf {

// Hands the device to the local manager and returns its code unchanged; this method neither keeps
// the pointer nor takes ownership of it.
int VideoModuleImpl::AddExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* device) {
  return local_->AddExternalVideoDevice(device);
}

int VideoModuleImpl::RemoveExternalVideoDevice(
    vv::ExternalVideoDeviceInterface* device) {
  return local_->RemoveExternalVideoDevice(device);
}

// The caller owns the playback, which is built on a raw pointer to this module and so should not
// outlive it.
std::unique_ptr<VideoPlayback> VideoModuleImpl::CreateVideoPlayback() {
  return std::make_unique<VideoPlayback>(this);
}

// An own camera is named by its device id alone; ClearLocalRenderFlag takes the same pair of id
// and callback.
int VideoModuleImpl::SetLocalRenderFlag(uint32_t device_id,
                                        VideoDataCallback* callback) {
  return local_->SetLocalRenderFlag(device_id, callback);
}

int VideoModuleImpl::ClearLocalRenderFlag(uint32_t device_id,
                                          VideoDataCallback* callback) {
  return local_->ClearLocalRenderFlag(device_id, callback);
}

// A remote video is named by account and device id together; whether the account is really remote
// is not checked here.
int VideoModuleImpl::SetRemoteRenderFlag(const std::string& account,
                                         uint32_t device_id,
                                         VideoDataCallback* callback) {
  return remote_->SetRemoteRenderFlag(account, device_id, callback);
}

int VideoModuleImpl::ClearRemoteRenderFlag(const std::string& account,
                                           uint32_t device_id,
                                           VideoDataCallback* callback) {
  return remote_->ClearRemoteRenderFlag(account, device_id, callback);
}

}  // namespace conf
