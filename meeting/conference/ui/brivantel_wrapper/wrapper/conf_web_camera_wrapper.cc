#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

ConfWebCameraWrapper::ConfWebCameraWrapper(IPCamera* camera) : camera_(camera) {
  if (camera_)
    camera_->AddObserver(this);
}

ConfWebCameraWrapper::~ConfWebCameraWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (camera_)
    camera_->RemoveObserver(this);
}

int ConfWebCameraWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfWebCameraWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfWebCameraWrapper::OnConnected(int32_t device_id, int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnConnected, device_id, error);
}

void ConfWebCameraWrapper::OnOpened(int32_t device_id, int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnOpened, device_id, error);
}

}  // namespace conf
