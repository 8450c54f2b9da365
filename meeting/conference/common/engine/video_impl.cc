#include "meeting/conference/common/engine/video_impl.h"

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

// What an operation answers when the hub has no video module.
constexpr int32_t kNoVideoModule = -1;
// The frame rate the video module starts cameras with.
constexpr int32_t kVideoDefaultFrameRate = 30;

}  // namespace

// static
Video* VideoImpl::VideoModule() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kVideo) : nullptr;
  return slot ? slot->video_interface() : nullptr;
}

int32_t VideoImpl::SetCallbacks(const VideoCallbacks& callbacks) {
  if (Video* video = VideoModule())
    return video->SetCallbacks(callbacks);
  return kNoVideoModule;
}

int32_t VideoImpl::CreateRenderer(vv::VideoRenderer** renderer,
                                  void* native_window,
                                  int32_t left,
                                  int32_t top,
                                  int32_t width,
                                  int32_t height) {
  if (Video* video = VideoModule())
    return video->CreateRenderer(renderer, native_window, left, top, width,
                                 height);
  *renderer = nullptr;
  return kNoVideoModule;
}

int32_t VideoImpl::GetLocalVideoState(int32_t* state, uint32_t device) {
  if (Video* video = VideoModule())
    return video->GetLocalVideoState(state, device);
  return common::FAILED;
}

int32_t VideoImpl::GetLocalVideoDeviceCount() {
  if (Video* video = VideoModule())
    return video->GetLocalVideoDeviceCount();
  return 0;
}

void VideoImpl::GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) {
  if (Video* video = VideoModule()) {
    video->GetLocalVideoDevices(list);
    return;
  }
  list->clear();
}

void VideoImpl::GetLocalVideoDevice(LocalVideoDevice* record, uint32_t device) {
  if (Video* video = VideoModule()) {
    video->GetLocalVideoDevice(record, device);
    return;
  }
  *record = LocalVideoDevice();
}

int32_t VideoImpl::FindLocalVideoDevice(const std::string& id_string) {
  if (Video* video = VideoModule())
    return video->FindLocalVideoDevice(id_string);
  return -1;
}

void VideoImpl::GetDeviceResolutions(std::vector<VideoResolution>* list,
                                     uint32_t device,
                                     VideoResolution limit) {
  if (Video* video = VideoModule()) {
    video->GetDeviceResolutions(list, device, limit);
    return;
  }
  list->clear();
}

void VideoImpl::GetDeviceTypeResolutions(std::vector<VideoResolution>* list,
                                         int32_t device_type,
                                         VideoResolution limit) {
  if (Video* video = VideoModule()) {
    video->GetDeviceTypeResolutions(list, device_type, limit);
    return;
  }
  list->clear();
}

int32_t VideoImpl::GetDefaultFrameRate() {
  if (Video* video = VideoModule())
    return video->GetDefaultFrameRate();
  return kVideoDefaultFrameRate;
}

void VideoImpl::GetVideoDeviceConfig(VideoDeviceConfig* config,
                                     uint32_t device) {
  if (Video* video = VideoModule()) {
    video->GetVideoDeviceConfig(config, device);
    return;
  }
  *config = VideoDeviceConfig();
}

void VideoImpl::GetVideoDeviceConfigById(VideoDeviceConfig* config,
                                         const std::string& id_string) {
  if (Video* video = VideoModule()) {
    video->GetVideoDeviceConfigById(config, id_string);
    return;
  }
  *config = VideoDeviceConfig();
}

int32_t VideoImpl::SetVideoDeviceConfig(uint32_t device,
                                        const VideoDeviceConfig& config) {
  if (Video* video = VideoModule())
    return video->SetVideoDeviceConfig(device, config);
  return common::FAILED;
}

int32_t VideoImpl::SetVideoDeviceConfigById(const std::string& id_string,
                                            const VideoDeviceConfig& config) {
  if (Video* video = VideoModule())
    return video->SetVideoDeviceConfigById(id_string, config);
  return common::FAILED;
}

int32_t VideoImpl::SetPreviewMode(bool preview) {
  if (Video* video = VideoModule())
    return video->SetPreviewMode(preview);
  return kNoVideoModule;
}

bool VideoImpl::GetPreviewMode() {
  if (Video* video = VideoModule())
    return video->GetPreviewMode();
  return false;
}

int32_t VideoImpl::RestartLocalVideoCapture(uint32_t device,
                                            const std::string& setting,
                                            int32_t value) {
  if (Video* video = VideoModule())
    return video->RestartLocalVideoCapture(device, setting, value);
  return common::FAILED;
}

void VideoImpl::GetLocalVideoShowName(std::string* name, uint32_t device) {
  if (Video* video = VideoModule()) {
    video->GetLocalVideoShowName(name, device);
    return;
  }
  name->clear();
}

void VideoImpl::GetDeviceModuleList1(std::vector<std::string>* list) {
  if (Video* video = VideoModule()) {
    video->GetDeviceModuleList1(list);
    return;
  }
  list->clear();
}

void VideoImpl::GetDeviceModuleList0(std::vector<std::string>* list) {
  if (Video* video = VideoModule()) {
    video->GetDeviceModuleList0(list);
    return;
  }
  list->clear();
}

bool VideoImpl::GetDeviceModuleFlagA() {
  if (Video* video = VideoModule())
    return video->GetDeviceModuleFlagA();
  return false;
}

bool VideoImpl::GetDeviceModuleFlagB() {
  if (Video* video = VideoModule())
    return video->GetDeviceModuleFlagB();
  return false;
}

void VideoImpl::AddRemoteVideoViewer(RemoteVideoViewer** viewer,
                                     const std::string& account,
                                     uint32_t device,
                                     int32_t width,
                                     int32_t height) {
  if (Video* video = VideoModule()) {
    video->AddRemoteVideoViewer(viewer, account, device, width, height);
    return;
  }
  *viewer = nullptr;
}

int32_t VideoImpl::SetRemoteVideoViewSize(const std::string& account,
                                          uint32_t device,
                                          RemoteVideoViewer* viewer,
                                          int32_t width,
                                          int32_t height) {
  if (Video* video = VideoModule())
    return video->SetRemoteVideoViewSize(account, device, viewer, width,
                                         height);
  return common::FAILED;
}

int32_t VideoImpl::SetRemoteVideoRecording(const std::string& account,
                                           uint32_t device,
                                           bool recording) {
  if (Video* video = VideoModule())
    return video->SetRemoteVideoRecording(account, device, recording);
  return common::FAILED;
}

bool VideoImpl::IsRemoteVideoRecording(const std::string& account,
                                       uint32_t device) {
  if (Video* video = VideoModule())
    return video->IsRemoteVideoRecording(account, device);
  return false;
}

int32_t VideoImpl::SetRemoteVideoText(const std::string& account,
                                      uint32_t device,
                                      const std::string& text,
                                      int32_t value) {
  if (Video* video = VideoModule())
    return video->SetRemoteVideoText(account, device, text, value);
  return common::FAILED;
}

void VideoImpl::GetRemoteVideoShowName(std::string* name,
                                       const std::string& account,
                                       uint32_t device) {
  if (Video* video = VideoModule()) {
    video->GetRemoteVideoShowName(name, account, device);
    return;
  }
  name->clear();
}

int32_t VideoImpl::SetVideoTextStyle(const VideoTextStyle& style,
                                     const VideoTextPlacement& placement) {
  if (Video* video = VideoModule())
    return video->SetVideoTextStyle(style, placement);
  return kNoVideoModule;
}

int32_t VideoImpl::SetVideoTextType(int32_t type, const std::string& text) {
  if (Video* video = VideoModule())
    return video->SetVideoTextType(type, text);
  return kNoVideoModule;
}

int32_t VideoImpl::GetVideoTextType() {
  if (Video* video = VideoModule())
    return video->GetVideoTextType();
  return 0;
}

std::string VideoImpl::GetVideoText() {
  if (Video* video = VideoModule())
    return video->GetVideoText();
  return std::string();
}

int32_t VideoImpl::ShowVideoDebugInfo(bool show) {
  if (Video* video = VideoModule())
    return video->ShowVideoDebugInfo(show);
  return kNoVideoModule;
}

bool VideoImpl::IsVideoDebugInfoShown() {
  if (Video* video = VideoModule())
    return video->IsVideoDebugInfoShown();
  return false;
}

int32_t VideoImpl::EnableSVCSend(bool enable) {
  if (Video* video = VideoModule())
    return video->EnableSVCSend(enable);
  return kNoVideoModule;
}

bool VideoImpl::IsSVCSendEnabled() {
  if (Video* video = VideoModule())
    return video->IsSVCSendEnabled();
  return false;
}

int32_t VideoImpl::SetSVCRecvType(int32_t type) {
  if (Video* video = VideoModule())
    return video->SetSVCRecvType(type);
  return kNoVideoModule;
}

int32_t VideoImpl::GetSVCRecvType() {
  if (Video* video = VideoModule())
    return video->GetSVCRecvType();
  return 0;
}

int32_t VideoImpl::EnableVideoJitter(bool enable) {
  if (Video* video = VideoModule())
    return video->EnableVideoJitter(enable);
  return kNoVideoModule;
}

bool VideoImpl::IsVideoJitterEnabled() {
  if (Video* video = VideoModule())
    return video->IsVideoJitterEnabled();
  return false;
}

int32_t VideoImpl::EnablePreviewActivityDetection(bool enable) {
  if (Video* video = VideoModule())
    return video->EnablePreviewActivityDetection(enable);
  return kNoVideoModule;
}

bool VideoImpl::IsPreviewActivityDetectionEnabled() {
  if (Video* video = VideoModule())
    return video->IsPreviewActivityDetectionEnabled();
  return false;
}

int32_t VideoImpl::SetEncodeRCMode(int32_t mode) {
  if (Video* video = VideoModule())
    return video->SetEncodeRCMode(mode);
  return kNoVideoModule;
}

int32_t VideoImpl::GetEncodeRCMode() {
  if (Video* video = VideoModule())
    return video->GetEncodeRCMode();
  return 0;
}

int32_t VideoImpl::SetDegradationPreference(int32_t preference) {
  if (Video* video = VideoModule())
    return video->SetDegradationPreference(preference);
  return kNoVideoModule;
}

int32_t VideoImpl::GetDegradationPreference() {
  if (Video* video = VideoModule())
    return video->GetDegradationPreference();
  return 0;
}

int32_t VideoImpl::SetQualityScale(double scale) {
  if (Video* video = VideoModule())
    return video->SetQualityScale(scale);
  return kNoVideoModule;
}

double VideoImpl::GetQualityScale() {
  if (Video* video = VideoModule())
    return video->GetQualityScale();
  return 0.0;
}

int32_t VideoImpl::EnableHardwareAccelerated(bool enable) {
  if (Video* video = VideoModule())
    return video->EnableHardwareAccelerated(enable);
  return kNoVideoModule;
}

bool VideoImpl::IsHardwareAccelerated() {
  if (Video* video = VideoModule())
    return video->IsHardwareAccelerated();
  return false;
}

int32_t VideoImpl::TakeLocalPhoto(uint32_t device,
                                  const std::string& file,
                                  const PhotoTakenCallback& callback) {
  if (Video* video = VideoModule())
    return video->TakeLocalPhoto(device, file, callback);
  return common::FAILED;
}

int32_t VideoImpl::TakeRemotePhoto(const std::string& account,
                                   uint32_t device,
                                   const std::string& file,
                                   const PhotoTakenCallback& callback) {
  if (Video* video = VideoModule())
    return video->TakeRemotePhoto(account, device, file, callback);
  return common::FAILED;
}

VideoRenderSubscription* VideoImpl::GetLocalVideoSource(uint32_t device) {
  Video* video = VideoModule();
  return video ? video->GetLocalVideoSource(device) : nullptr;
}

VideoRenderSubscription* VideoImpl::GetRemoteVideoSource(
    const std::string& account,
    uint32_t device,
    int32_t width,
    int32_t height) {
  Video* video = VideoModule();
  return video ? video->GetRemoteVideoSource(account, device, width, height)
               : nullptr;
}

int32_t VideoImpl::SetRemoteVideoSize(const std::string& account,
                                      uint32_t device,
                                      VideoRenderSubscription* source,
                                      int32_t width,
                                      int32_t height) {
  if (Video* video = VideoModule())
    return video->SetRemoteVideoSize(account, device, source, width, height);
  return kNoVideoModule;
}

int32_t VideoImpl::GetCaptureConfig(uint32_t device,
                                    VideoCaptureSettings* config) {
  if (Video* video = VideoModule())
    return video->GetCaptureConfig(device, config);
  *config = VideoCaptureSettings();
  return common::FAILED;
}

int32_t VideoImpl::SetCaptureConfig(uint32_t device,
                                    const VideoCaptureSettings& config) {
  if (Video* video = VideoModule())
    return video->SetCaptureConfig(device, config);
  return common::FAILED;
}

void VideoImpl::GetDeviceCaptureFormats(std::vector<VideoDeviceFormat>* list,
                                        uint32_t device) {
  if (Video* video = VideoModule()) {
    video->GetDeviceCaptureFormats(list, device);
    return;
  }
  list->clear();
}

}  // namespace conf
