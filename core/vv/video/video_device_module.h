// vv::VideoDeviceModule: the video engine's list of cameras, read from the
// library's device manager: each camera with its name and id, an identity
// word and its formats (sorted by width, height and frame rate, duplicates
// and capabilities the library cannot report left out). Device-change
// listeners hear, on their own threads, that the list may have changed.
//
// Lives on the thread that made it (the video engine's).
#ifndef CORE_VV_VIDEO_VIDEO_DEVICE_MODULE_H_
#define CORE_VV_VIDEO_VIDEO_DEVICE_MODULE_H_

#include <memory>
#include <vector>

#include "base/observer_list_threadsafe.h"
#include "base/sequence_checker.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/device_monitor.h"
#include "core/vv/rtc/factory.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_format.h"

namespace vv {

struct VideoDeviceInfo {
  DeviceIdentity identity;
  DeviceName name;
  std::vector<VideoFormat> formats;
};

class VideoDeviceModuleInterface {
 public:
  class DeviceChangeListener {
   public:
    virtual void OnVideoDeviceChanged() = 0;
    virtual ~DeviceChangeListener() = default;
  };

  virtual void AddDeviceChangeListener(DeviceChangeListener* listener) = 0;
  virtual void RemoveDeviceChangeListener(DeviceChangeListener* listener) = 0;
  virtual std::vector<VideoDeviceInfo> GetDevices() = 0;
  virtual bool HasDevice(const DeviceName& name) = 0;
  // Reads the camera list again and tells the listeners.
  virtual void Refresh() = 0;

 protected:
  ~VideoDeviceModuleInterface() = default;
};

class VideoDeviceModule : public VideoDeviceModuleInterface,
                          public DeviceMonitor::VideoListener {
 public:
  // `engine` (not owned) outlives the module.
  explicit VideoDeviceModule(rtc::EngineInterface* engine);
  ~VideoDeviceModule() override;
  VideoDeviceModule(const VideoDeviceModule&) = delete;
  VideoDeviceModule& operator=(const VideoDeviceModule&) = delete;

  void AddDeviceChangeListener(DeviceChangeListener* listener) override;
  void RemoveDeviceChangeListener(DeviceChangeListener* listener) override;
  std::vector<VideoDeviceInfo> GetDevices() override;
  bool HasDevice(const DeviceName& name) override;
  void Refresh() override;

  // DeviceMonitor::VideoListener:
  void OnVideoDevicesChanged() override;

 private:
  struct DeviceEntry {
    std::unique_ptr<DeviceIdAllocator::Handle> id;
    VideoDeviceInfo info;
  };

  void ScanCameras();

  rtc::EngineInterface* const engine_;
  DeviceIdAllocator id_allocator_;
  scoped_refptr<base::ObserverListThreadSafe<DeviceChangeListener>> listeners_;
  std::vector<DeviceEntry> devices_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_DEVICE_MODULE_H_
