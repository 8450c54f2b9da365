// The common face of every external device, video or audio: its 16-bit id.
#ifndef CORE_VV_VIDEO_EXTERNAL_DEVICE_H_
#define CORE_VV_VIDEO_EXTERNAL_DEVICE_H_

#include <cstdint>

namespace vv {

class ExternalDevice {
 public:
  virtual uint16_t GetId() = 0;

 protected:
  ~ExternalDevice() = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_EXTERNAL_DEVICE_H_
