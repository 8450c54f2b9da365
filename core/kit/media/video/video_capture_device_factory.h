// Finds cameras and opens them. The V4L2 form lists the device nodes that
// can capture video, with the formats, sizes and rates each offers. Any
// thread, one call at a time.
#ifndef MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_FACTORY_H_
#define MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_FACTORY_H_

#include <memory>
#include <vector>

#include "media/video/video_capture_device.h"
#include "media/video/video_capture_types.h"

namespace media {

class V4L2Device;

class VideoCaptureDeviceFactory {
 public:
  // Over this machine's device nodes.
  static std::unique_ptr<VideoCaptureDeviceFactory> Create();
  // Over a device layer of the caller's (tests).
  static std::unique_ptr<VideoCaptureDeviceFactory> CreateWithDevice(
      std::shared_ptr<V4L2Device> device);

  virtual ~VideoCaptureDeviceFactory() = default;

  virtual void GetDeviceDescriptors(
      std::vector<VideoCaptureDeviceDescriptor>* descriptors) = 0;
  virtual void GetSupportedFormats(
      const VideoCaptureDeviceDescriptor& descriptor,
      std::vector<VideoCaptureFormat>* formats) = 0;
  // Null when the descriptor names no capture device.
  virtual std::unique_ptr<VideoCaptureDevice> CreateDevice(
      const VideoCaptureDeviceDescriptor& descriptor) = 0;
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_FACTORY_H_
