// External video devices as the video side sees them: devices the
// application registers by hand (raw-frame and encoded-stream inputs,
// players, network cameras). A device offers a frame source or an encoded
// stream, and optionally a capture runner through which its owner learns
// that a capturer starts or stops using it. Owners create and destroy their
// devices; the device module only keeps a pointer until RemoveExternalDevice.
#ifndef CORE_VV_VIDEO_EXTERNAL_VIDEO_DEVICE_H_
#define CORE_VV_VIDEO_EXTERNAL_VIDEO_DEVICE_H_

#include <cstdint>
#include <vector>

#include "core/vv/video/device_identity.h"
#include "core/vv/video/external_device.h"
#include "core/vv/video/media_packet.h"
#include "core/vv/video/media_stream_interface.h"
#include "core/vv/video/video_format.h"
#include "core/vv/video/video_source_interface.h"

namespace vv {

struct VideoDeviceInfo {
  DeviceIdentity identity;
  DeviceName name;
  std::vector<VideoFormat> formats;
};

// Implemented by the owner of external devices.
class VideoCaptureRunner {
 public:
  // True when the start was accepted.
  virtual bool StartVideoCapture(uint16_t device_id,
                                 const VideoFormat& format) = 0;
  virtual void StopVideoCapture(uint16_t device_id) = 0;

 protected:
  virtual ~VideoCaptureRunner() = default;
};

class ExternalVideoDeviceInterface : public ExternalDevice {
 public:
  explicit ExternalVideoDeviceInterface(VideoCaptureRunner* runner = nullptr)
      : runner_(runner) {}
  virtual ~ExternalVideoDeviceInterface() = default;

  // The low 4 bits are the identity's kind.
  virtual int GetKind() = 0;
  virtual DeviceName GetDeviceName() = 0;
  virtual std::vector<VideoFormat> GetFormats() = 0;
  // The frame source, or null for a device that delivers an encoded stream.
  virtual VideoSourceInterface* GetVideoSource() = 0;
  // The encoded stream, or null.
  virtual MediaStreamInterface* GetMediaStream() = 0;

  VideoCaptureRunner* GetCaptureRunner() const { return runner_; }
  // Identity: GetId in bits 0-15, the kind's low 4 bits in 16-19, the type
  // member's low 4 bits in 20-23.
  VideoDeviceInfo GetDeviceInfo();

  // Changed by some owners; its low 4 bits become the identity's type.
  int32_t type = -1;

 private:
  VideoCaptureRunner* const runner_;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_EXTERNAL_VIDEO_DEVICE_H_
