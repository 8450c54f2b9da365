#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_provider_wrapper.h"

#include "base/bind.h"
#include "base/logging.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

ConfScreenShareProviderWrapper::ConfScreenShareProviderWrapper(
    SSProvider* provider)
    : provider_(provider) {
  DCHECK(provider_);
  // A provider that kept an old copy past the destructor finds the wrapper
  // gone and drops the report.
  provider_->SetCallback(
      base::BindRepeating(&ConfScreenShareProviderWrapper::HandleCaptureError,
                          weak_factory_.GetWeakPtr()));
}

ConfScreenShareProviderWrapper::~ConfScreenShareProviderWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  provider_->SetCallback(ScreenCaptureErrorCallback());
}

int ConfScreenShareProviderWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfScreenShareProviderWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfScreenShareProviderWrapper::HandleCaptureError(int32_t /*code*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnCaptureError);
}

}  // namespace conf
