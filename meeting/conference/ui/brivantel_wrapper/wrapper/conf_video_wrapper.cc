#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"

#include "base/logging.h"
#include "meeting/conference/client/video/video_callbacks.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_thread_binding.h"

namespace conf {
ConfVideoWrapper::ConfVideoWrapper(Video* video) : video_(video) {
  DCHECK(video_);
  // The capture-state and device-list entries stay empty: the windows
  // learn of the own devices from the change entry alone.
  VideoCallbacks callbacks;
  callbacks.main_camera_replaced = BindToWrapperThread(
      &ConfVideoWrapper::HandleNotification, weak_factory_.GetWeakPtr());
  callbacks.own_device_changed = BindToWrapperThread(
      &ConfVideoWrapper::HandleDeviceChanged, weak_factory_.GetWeakPtr());
  // The module keeps its own copies of the table.
  video_->SetCallbacks(callbacks);
}

ConfVideoWrapper::~ConfVideoWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  video_->SetCallbacks(VideoCallbacks());
}

int ConfVideoWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfVideoWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfVideoWrapper::HandleNotification(uint32_t first, uint32_t second) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnVideoNotification, static_cast<int32_t>(first),
                    static_cast<int32_t>(second));
}

void ConfVideoWrapper::HandleDeviceChanged(uint32_t device,
                                           bool added,
                                           int32_t count,
                                           uint32_t previous_main,
                                           uint32_t main) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnVideoDeviceChanged, vv::DeviceIdentity{device},
                    added, static_cast<int>(count),
                    vv::DeviceIdentity{previous_main},
                    vv::DeviceIdentity{main});
}

}  // namespace conf
