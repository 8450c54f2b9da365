// The screen-share module's side of a recorded conference played back: the
// desktop-share track manager, and the playback capturer lent to whichever
// provider the module has.
#include <memory>
#include <utility>

#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"

namespace conf {

std::unique_ptr<ScreenSharedPlayback>
ScreenShareModuleImpl::CreatePlaybackTrackManager(
    ScreenSharedPlayback::LocalShare local_share) {
  return std::make_unique<ScreenSharedPlayback>(std::move(local_share), this,
                                                options_.decoder_factory.Run());
}

vv::DesktopCaptureInterface* ScreenShareModuleImpl::CurrentCaptureDevice() {
  Locked lock(this);
  return lent_device_ ? own_device_ : provider_->GetCapturer();
}

void ScreenShareModuleImpl::LendCaptureDevice(
    ss::PlaybackCaptureInterface* device) {
  Locked lock(this);
  if (lent_device_)
    provider_->SetCapturer(own_device_);
  lent_device_ = device;
  own_device_ = provider_->SetCapturer(device);
}

void ScreenShareModuleImpl::ReturnCaptureDevice() {
  Locked lock(this);
  if (!lent_device_)
    return;
  provider_->SetCapturer(own_device_);
  lent_device_ = nullptr;
  own_device_ = nullptr;
}

}  // namespace conf
