#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_network_streaming_wrapper.h"

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

ConfNetworkStreamingWrapper::ConfNetworkStreamingWrapper(IPStream* stream)
    : stream_(stream) {
  if (stream_)
    stream_->AddObserver(this);
}

ConfNetworkStreamingWrapper::~ConfNetworkStreamingWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stream_)
    stream_->RemoveObserver(this);
}

int ConfNetworkStreamingWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfNetworkStreamingWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfNetworkStreamingWrapper::OnConnected(int32_t device_id,
                                              int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnConnected, device_id, error);
}

void ConfNetworkStreamingWrapper::OnOpened(int32_t device_id, int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnOpened, device_id, error);
}

void ConfNetworkStreamingWrapper::OnStopped(int32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnStopped, device_id);
}

}  // namespace conf
