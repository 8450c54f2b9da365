// The video engine's camera list over the kit's capture device factory.
// One thread at a time.
#ifndef CORE_JRTC_CAPTURE_VIDEO_DEVICE_MANAGER_IMPL_H_
#define CORE_JRTC_CAPTURE_VIDEO_DEVICE_MANAGER_IMPL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/jrtc/api/video_capture_module_interface.h"
#include "core/jrtc/api/video_engine.h"

namespace media {
class VideoCaptureDeviceFactory;
}

namespace jrtc {

class VideoDeviceManagerImpl : public VideoDeviceManager {
 public:
  explicit VideoDeviceManagerImpl(
      std::unique_ptr<media::VideoCaptureDeviceFactory> factory);
  // Over the program's camera module (not owned) when it gave one.
  VideoDeviceManagerImpl(
      std::unique_ptr<media::VideoCaptureDeviceFactory> factory,
      VideoCaptureModuleInterface* module);
  ~VideoDeviceManagerImpl() override;

  int Refresh() override;
  int GetDeviceCount() const override;
  int GetDevice(int index, DeviceName* device) const override;
  int GetCapabilityCount(const DeviceName& device) override;
  int GetCapability(const DeviceName& device,
                    int index,
                    VideoFormat* format) override;
  VideoCapturer* CreateCapturer(const DeviceName& device) override;
  void DeleteCapturer(VideoCapturer*& capturer) override;

  // The library's video type number of a kit pixel format (0 unknown).
  static int VideoTypeFromPixelFormat(int pixel_format);

 private:
  // The device's formats. A listed device's are enumerated on the first ask
  // after a Refresh (a device-change notice refreshes) and kept until the
  // next; an unlisted one's are not kept.
  std::vector<VideoFormat> Capabilities(const DeviceName& device);
  std::vector<VideoFormat> EnumerateCapabilities(const DeviceName& device);

  const std::unique_ptr<media::VideoCaptureDeviceFactory> factory_;
  VideoCaptureModuleInterface* const module_ = nullptr;
  std::vector<DeviceName> devices_;
  // By device id, for listed devices only.
  std::map<std::string, std::vector<VideoFormat>> capabilities_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_DEVICE_MANAGER_IMPL_H_
