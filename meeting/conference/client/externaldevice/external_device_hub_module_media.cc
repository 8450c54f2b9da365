// The media operations of the external-device face, by position: the
// pushes into local sources (5 to 8), forwarding to render devices (10 to
// 25) and the media taps (26 to 41).
#include "meeting/conference/client/externaldevice/external_device_hub_module.h"
#include "meeting/conference/common/engine/external_video_frame.h"

namespace conf {

int32_t ExternalDeviceHubModule::PushEncodedVideo(uint16_t identity,
                                                  const uint8_t* data,
                                                  int32_t length) {
  // Position 5: raw PCM into a local raw sound source.
  return module_->PushAudioFrame(identity, data, length);
}

int32_t ExternalDeviceHubModule::PushEncodedVoice(uint16_t identity,
                                                  const uint8_t* data,
                                                  int32_t length,
                                                  int32_t value) {
  // Position 6: a frame list into a local encoded sound source, `value`
  // the duration count.
  return module_->PushAudioStream(identity, data, length, value);
}

int32_t ExternalDeviceHubModule::PushVideoFrame(
    uint16_t identity,
    const ExternalVideoFrame& frame) {
  return module_->PushVideoFrame(identity, frame.data, frame.size, frame.value,
                                 frame.width, frame.height, frame.stride);
}

int32_t ExternalDeviceHubModule::PushVoiceSamples(uint16_t identity,
                                                  const int16_t* samples,
                                                  int32_t count,
                                                  int32_t sample_rate) {
  // Position 8: a media payload of `count` bytes into a local encoded video
  // source, the last value its key-frame flag.
  return module_->PushVideoStream(identity,
                                  reinterpret_cast<const uint8_t*>(samples),
                                  count, sample_rate != 0);
}

int32_t ExternalDeviceHubModule::AddLocalVideoEncodedFrameToNetRender(
    uint16_t identity,
    uint32_t device) {
  return module_->AddLocalVideoEncodedFrameToNetRender(identity, device);
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoEncodedFrameToNetRender(
    uint16_t identity,
    uint32_t device) {
  return module_->RemoveLocalVideoEncodedFrameToNetRender(identity, device);
}

int32_t ExternalDeviceHubModule::AddRemoteVideoToNetRender(
    uint16_t identity,
    const std::string& account,
    uint32_t device) {
  return module_->AddRemoteVideoToNetRender(identity, account, device);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoToNetRender(
    uint16_t identity,
    const std::string& account,
    uint32_t device) {
  return module_->RemoveRemoteVideoToNetRender(identity, account, device);
}

int32_t ExternalDeviceHubModule::AllowPreviewVideosToNetRender(
    uint16_t identity) {
  return module_->AllowPreviewVideosToNetRender(identity);
}

int32_t ExternalDeviceHubModule::DisableVideosToNetRender(uint16_t identity) {
  return module_->DisableVideosToNetRender(identity);
}

int32_t ExternalDeviceHubModule::AllowRemoteVideosToNetRender(
    uint16_t identity) {
  return module_->AllowRemoteVideosToNetRender(identity);
}

int32_t ExternalDeviceHubModule::DisableRemoteVideosToNetRender(
    uint16_t identity) {
  return module_->DisableRemoteVideosToNetRender(identity);
}

int32_t ExternalDeviceHubModule::AddLocalVoiceDataToNetRender(
    uint16_t identity) {
  return module_->AddLocalVoiceDataToNetRender(identity);
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceToNetRender(
    uint16_t identity) {
  return module_->RemoveLocalVoiceToNetRender(identity);
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceDataToNetRender(
    uint16_t identity,
    const std::string& account) {
  return module_->AddRemoteVoiceDataToNetRender(identity, account);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceToNetRender(
    uint16_t identity,
    const std::string& account) {
  return module_->RemoveRemoteVoiceToNetRender(identity, account);
}

int32_t ExternalDeviceHubModule::AllowVoiceDataToNetRender(uint16_t identity) {
  return module_->AllowVoiceDataToNetRender(identity);
}

int32_t ExternalDeviceHubModule::DisableVoicesToNetRender(uint16_t identity) {
  return module_->DisableVoicesToNetRender(identity);
}

int32_t ExternalDeviceHubModule::AllowRemoteVoicesToNetRender(
    uint16_t identity) {
  return module_->AllowRemoteVoicesToNetRender(identity);
}

int32_t ExternalDeviceHubModule::DisableVoiceDataToNetRender(
    uint16_t identity) {
  return module_->DisableVoiceDataToNetRender(identity);
}

int32_t ExternalDeviceHubModule::AddLocalVideoTap(uint32_t device,
                                                  int32_t first,
                                                  int32_t second) {
  return module_->AddLocalVideoEncodedFrameTap(device, first, second);
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoTap(uint32_t device) {
  return module_->RemoveLocalVideoEncodedFrameTap(device);
}

int32_t ExternalDeviceHubModule::AddRemoteVideoTap(const std::string& account,
                                                   uint32_t device,
                                                   int32_t first,
                                                   int32_t second) {
  return module_->AddRemoteVideoEncodedFrameTap(account, device, first, second);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoTap(
    const std::string& account,
    uint32_t device) {
  return module_->RemoveRemoteVideoEncodedFrameTap(account, device);
}

int32_t ExternalDeviceHubModule::AddLocalVideoTapEx(uint32_t device,
                                                    int32_t first,
                                                    int32_t second) {
  return module_->AddLocalVideoFrameTap(device, first, second);
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoTapEx(uint32_t device) {
  return module_->RemoveLocalVideoFrameTap(device);
}

int32_t ExternalDeviceHubModule::AddRemoteVideoTapEx(const std::string& account,
                                                     uint32_t device,
                                                     int32_t first,
                                                     int32_t second) {
  return module_->AddRemoteVideoFrameTap(account, device, first, second);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoTapEx(
    const std::string& account,
    uint32_t device) {
  return module_->RemoveRemoteVideoFrameTap(account, device);
}

int32_t ExternalDeviceHubModule::AddLocalVoiceTap(int32_t first,
                                                  int32_t second) {
  return module_->AddLocalVoiceEncodedStreamTap(first, second);
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceTap() {
  return module_->RemoveLocalVoiceEncodedStreamTap();
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceTap(const std::string& account,
                                                   int32_t first,
                                                   int32_t second) {
  return module_->AddRemoteVoiceEncodedStreamTap(account, first, second);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceTap(
    const std::string& account) {
  return module_->RemoveRemoteVoiceEncodedStreamTap(account);
}

int32_t ExternalDeviceHubModule::AddLocalVoiceTapEx(int32_t first,
                                                    int32_t second) {
  return module_->AddLocalVoiceL16DataTap(first, second);
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceTapEx() {
  return module_->RemoveLocalVoiceL16DataTap();
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceTapEx(const std::string& account,
                                                     int32_t first,
                                                     int32_t second) {
  return module_->AddRemoteVoiceL16DataTap(account, first, second);
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceTapEx(
    const std::string& account) {
  return module_->RemoveRemoteVoiceL16DataTap(account);
}

}  // namespace conf
