#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_ptz_wrapper.h"

#include "base/logging.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ptz_callbacks.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_thread_binding.h"

namespace conf {
ConfPtzWrapper::ConfPtzWrapper(Ptz* ptz) : ptz_(ptz) {
  DCHECK(ptz_);
  PtzCallbacks callbacks;
  callbacks.notification1 = BindToWrapperThread(
      &ConfPtzWrapper::HandleNotification1, weak_factory_.GetWeakPtr());
  callbacks.notification2 = BindToWrapperThread(
      &ConfPtzWrapper::HandleNotification2, weak_factory_.GetWeakPtr());
  callbacks.notification3 = BindToWrapperThread(
      &ConfPtzWrapper::HandleNotification3, weak_factory_.GetWeakPtr());
  // The module keeps its own copy of the table.
  ptz_->SetCallbacks(callbacks);
}

ConfPtzWrapper::~ConfPtzWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ptz_->SetCallbacks(PtzCallbacks());
}

int ConfPtzWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfPtzWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfPtzWrapper::HandleNotification1(uint32_t device, int32_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnPtzNotification1, vv::DeviceIdentity{device},
                    value);
}

void ConfPtzWrapper::HandleNotification2(uint32_t device, int32_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnPtzNotification2, vv::DeviceIdentity{device},
                    value);
}

void ConfPtzWrapper::HandleNotification3(uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnPtzNotification3, vv::DeviceIdentity{device});
}

}  // namespace conf
