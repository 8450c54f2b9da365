#include "core/vv/voice/audio_filter_interface.h"

namespace vv {

int AudioFilterAdapter::Filter(int16_t* data,
                               size_t frames,
                               int sample_rate,
                               size_t channels) {
  return filter_->OnData(data, static_cast<int>(frames), sample_rate,
                         static_cast<int>(channels));
}

AudioFilterInterface::AudioFilterInterface()
    : adapter_(std::make_unique<AudioFilterAdapter>(this)) {}

AudioFilterInterface::~AudioFilterInterface() = default;

}  // namespace vv
