// The media operations of the external-device face: forwarding to render
// devices, media taps and local sources' media, which the module does not
// take yet. Each refuses, as for an identity that names no such device.
#include "meeting/conference/client/externaldevice/external_device_hub_module.h"

namespace conf {

namespace {

constexpr int32_t kRefused = -1;

}  // namespace

int32_t ExternalDeviceHubModule::PushEncodedVideo(uint16_t /*identity*/,
                                                  const uint8_t* /*data*/,
                                                  int32_t /*length*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::PushEncodedVoice(uint16_t /*identity*/,
                                                  const uint8_t* /*data*/,
                                                  int32_t /*length*/,
                                                  int32_t /*value*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::PushVideoFrame(
    uint16_t /*identity*/,
    const ExternalVideoFrame& /*frame*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::PushVoiceSamples(uint16_t /*identity*/,
                                                  const int16_t* /*samples*/,
                                                  int32_t /*count*/,
                                                  int32_t /*sample_rate*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVideoEncodedFrameToNetRender(
    uint16_t /*identity*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoEncodedFrameToNetRender(
    uint16_t /*identity*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVideoToNetRender(
    uint16_t /*identity*/,
    const std::string& /*account*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoToNetRender(
    uint16_t /*identity*/,
    const std::string& /*account*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AllowPreviewVideosToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::DisableVideosToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AllowRemoteVideosToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::DisableRemoteVideosToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVoiceDataToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceDataToNetRender(
    uint16_t /*identity*/,
    const std::string& /*account*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceToNetRender(
    uint16_t /*identity*/,
    const std::string& /*account*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AllowVoiceDataToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::DisableVoicesToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AllowRemoteVoicesToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::DisableVoiceDataToNetRender(
    uint16_t /*identity*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVideoTap(uint32_t /*device*/,
                                                  int32_t /*first*/,
                                                  int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoTap(uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVideoTap(
    const std::string& /*account*/,
    uint32_t /*device*/,
    int32_t /*first*/,
    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoTap(
    const std::string& /*account*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVideoTapEx(uint32_t /*device*/,
                                                    int32_t /*first*/,
                                                    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVideoTapEx(uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVideoTapEx(
    const std::string& /*account*/,
    uint32_t /*device*/,
    int32_t /*first*/,
    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVideoTapEx(
    const std::string& /*account*/,
    uint32_t /*device*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVoiceTap(int32_t /*first*/,
                                                  int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceTap() {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceTap(
    const std::string& /*account*/,
    int32_t /*first*/,
    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceTap(
    const std::string& /*account*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddLocalVoiceTapEx(int32_t /*first*/,
                                                    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveLocalVoiceTapEx() {
  return kRefused;
}

int32_t ExternalDeviceHubModule::AddRemoteVoiceTapEx(
    const std::string& /*account*/,
    int32_t /*first*/,
    int32_t /*second*/) {
  return kRefused;
}

int32_t ExternalDeviceHubModule::RemoveRemoteVoiceTapEx(
    const std::string& /*account*/) {
  return kRefused;
}

}  // namespace conf
