// conf::VideoImpl: the engine's Video interface. It keeps no state: every
// operation goes to the operation of the same name of the video module in
// the hub's video slot. Without one (hub not started, or a video slot that
// holds no module with the Video interface) there is no device and no
// remote video: device operations answer -2000, lists are empty, getters
// read their neutral values, setters fail with -1.
//
// Called on the user-interface thread, like the module it reaches.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_IMPL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

class VideoImpl : public Video {
 public:
  int32_t SetCallbacks(const VideoCallbacks& callbacks) override;
  int32_t CreateRenderer(vv::VideoRenderer** renderer,
                         void* native_window,
                         int32_t left,
                         int32_t top,
                         int32_t width,
                         int32_t height) override;
  int32_t GetLocalVideoState(int32_t* state, uint32_t device) override;
  int32_t GetLocalVideoDeviceCount() override;
  void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) override;
  void GetLocalVideoDevice(LocalVideoDevice* record, uint32_t device) override;
  int32_t FindLocalVideoDevice(const std::string& id_string) override;
  void GetDeviceResolutions(std::vector<VideoResolution>* list,
                            uint32_t device,
                            VideoResolution limit) override;
  void GetDeviceTypeResolutions(std::vector<VideoResolution>* list,
                                int32_t device_type,
                                VideoResolution limit) override;
  int32_t GetDefaultFrameRate() override;
  void GetVideoDeviceConfig(VideoDeviceConfig* config,
                            uint32_t device) override;
  void GetVideoDeviceConfigById(VideoDeviceConfig* config,
                                const std::string& id_string) override;
  int32_t SetVideoDeviceConfig(uint32_t device,
                               const VideoDeviceConfig& config) override;
  int32_t SetVideoDeviceConfigById(const std::string& id_string,
                                   const VideoDeviceConfig& config) override;
  int32_t SetPreviewMode(bool preview) override;
  bool GetPreviewMode() override;
  int32_t RestartLocalVideoCapture(uint32_t device,
                                   const std::string& setting,
                                   int32_t value) override;
  void GetLocalVideoShowName(std::string* name, uint32_t device) override;
  void GetDeviceModuleList1(std::vector<std::string>* list) override;
  void GetDeviceModuleList0(std::vector<std::string>* list) override;
  bool GetDeviceModuleFlagA() override;
  bool GetDeviceModuleFlagB() override;
  void AddRemoteVideoViewer(RemoteVideoViewer** viewer,
                            const std::string& account,
                            uint32_t device,
                            int32_t width,
                            int32_t height) override;
  int32_t SetRemoteVideoViewSize(const std::string& account,
                                 uint32_t device,
                                 RemoteVideoViewer* viewer,
                                 int32_t width,
                                 int32_t height) override;
  int32_t SetRemoteVideoRecording(const std::string& account,
                                  uint32_t device,
                                  bool recording) override;
  bool IsRemoteVideoRecording(const std::string& account,
                              uint32_t device) override;
  int32_t SetRemoteVideoText(const std::string& account,
                             uint32_t device,
                             const std::string& text,
                             int32_t value) override;
  void GetRemoteVideoShowName(std::string* name,
                              const std::string& account,
                              uint32_t device) override;
  int32_t SetVideoTextStyle(const VideoTextStyle& style,
                            const VideoTextPlacement& placement) override;
  int32_t SetVideoTextType(int32_t type, const std::string& text) override;
  int32_t GetVideoTextType() override;
  std::string GetVideoText() override;
  int32_t ShowVideoDebugInfo(bool show) override;
  bool IsVideoDebugInfoShown() override;
  int32_t EnableSVCSend(bool enable) override;
  bool IsSVCSendEnabled() override;
  int32_t SetSVCRecvType(int32_t type) override;
  int32_t GetSVCRecvType() override;
  int32_t EnableVideoJitter(bool enable) override;
  bool IsVideoJitterEnabled() override;
  int32_t EnablePreviewActivityDetection(bool enable) override;
  bool IsPreviewActivityDetectionEnabled() override;
  int32_t SetEncodeRCMode(int32_t mode) override;
  int32_t GetEncodeRCMode() override;
  int32_t SetDegradationPreference(int32_t preference) override;
  int32_t GetDegradationPreference() override;
  int32_t SetQualityScale(double scale) override;
  double GetQualityScale() override;
  int32_t EnableHardwareAccelerated(bool enable) override;
  bool IsHardwareAccelerated() override;
  int32_t TakeLocalPhoto(uint32_t device,
                         const std::string& file,
                         const PhotoTakenCallback& callback) override;
  int32_t TakeRemotePhoto(const std::string& account,
                          uint32_t device,
                          const std::string& file,
                          const PhotoTakenCallback& callback) override;
  VideoRenderSubscription* GetLocalVideoSource(uint32_t device) override;
  VideoRenderSubscription* GetRemoteVideoSource(const std::string& account,
                                                uint32_t device,
                                                int32_t width,
                                                int32_t height) override;
  int32_t SetRemoteVideoSize(const std::string& account,
                             uint32_t device,
                             VideoRenderSubscription* source,
                             int32_t width,
                             int32_t height) override;
  int32_t GetCaptureConfig(uint32_t device,
                           VideoCaptureSettings* config) override;
  int32_t SetCaptureConfig(uint32_t device,
                           const VideoCaptureSettings& config) override;
  void GetDeviceCaptureFormats(std::vector<VideoDeviceFormat>* list,
                               uint32_t device) override;

 private:
  // The video slot's module, or null while the hub is not started or its
  // video slot holds none.
  static Video* VideoModule();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_IMPL_H_
