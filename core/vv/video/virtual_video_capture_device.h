// vv::VirtualVideoCaptureDevice: the one capture device a kit capture-device
// factory makes, as a camera the media engine opens like an external video
// device. It lists the device's formats (those over 1280 x 720 pixels
// advertised shrunk to that many), starts and stops the device through the
// capture proxy, which scales the device's pictures to the advertised size,
// and hands every frame to each sink. The base of the file cameras: their
// factory decides what the device is (a still picture, a Motion-JPEG file).
//
// Threads: made and destroyed on one thread with a task runner (the proxy's
// home, where the device starts and stops); StartVideoCapture and
// StopVideoCapture from any thread; frames arrive on the device's thread and
// reach the sinks under the camera's lock, inside the proxy's lock, so sinks
// must not call back into the camera.
#ifndef CORE_VV_VIDEO_VIRTUAL_VIDEO_CAPTURE_DEVICE_H_
#define CORE_VV_VIDEO_VIRTUAL_VIDEO_CAPTURE_DEVICE_H_

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/video/chromium_video_capture_device_proxy.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/video_format.h"
#include "core/vv/video/video_sink_interface.h"
#include "core/vv/video/video_sink_wants.h"
#include "media/video/video_capture_device_factory.h"
#include "media/video/video_capture_types.h"

namespace vv {

class VirtualVideoCaptureDevice : public VideoCaptureRunner {
 public:
  // The pixel count above which a format is advertised shrunk.
  static constexpr int kMaxAdvertisedPixels = 1280 * 720;

  // Reads the factory's first device and its formats and makes the device
  // at once (not started). A factory without devices, or whose device
  // cannot be made, gives a camera without formats that never starts.
  explicit VirtualVideoCaptureDevice(
      std::unique_ptr<media::VideoCaptureDeviceFactory> factory);
  VirtualVideoCaptureDevice(const VirtualVideoCaptureDevice&) = delete;
  VirtualVideoCaptureDevice& operator=(const VirtualVideoCaptureDevice&) =
      delete;
  // Stops the device first: no frame reaches a sink afterwards.
  ~VirtualVideoCaptureDevice() override;

  // VideoCaptureRunner (the device id is not looked at). A request of an
  // advertised size opens the device at that format's own size; any other
  // size opens it as asked. The output is held to the requested size's
  // pixel count. False without formats or when the proxy refuses (already
  // started).
  bool StartVideoCapture(uint16_t device_id,
                         const VideoFormat& format) override;
  void StopVideoCapture(uint16_t device_id) override;

  // Each sink gets every frame once, from when it is added until removed.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants);
  void RemoveVideoSink(VideoSinkInterface* sink);

  bool HasFormats() const { return !format_pairs_.empty(); }
  // The advertised formats, in the factory's order.
  std::vector<VideoFormat> GetFormats() const;
  uint16_t GetId() const;
  // The device's display name; its device id, "-" and the camera's id.
  DeviceName GetDeviceInfo() const;

 private:
  class VideoFrameController;

  void DeliverFrame(const VideoFrame& frame);

  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  const std::unique_ptr<media::VideoCaptureDeviceFactory> factory_;
  base::Lock lock_;
  std::vector<VideoSinkInterface*> sinks_;  // lock_
  std::unique_ptr<ChromiumVideoCaptureDeviceProxy> proxy_;
  std::vector<media::VideoCaptureDeviceDescriptor> descriptors_;
  // (what the device reported, what the camera advertises); fixed after
  // construction.
  std::vector<std::pair<media::VideoCaptureFormat, media::VideoCaptureFormat>>
      format_pairs_;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIRTUAL_VIDEO_CAPTURE_DEVICE_H_
