#include "meeting/conference/common/engine/engine_impl.h"

#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

// What an operation answers while the hub has no external device module.
constexpr int32_t kExternalDeviceModuleAbsent = -1;

}  // namespace

// static
ExternalDevice* ExternalDeviceImpl::Module() {
  SharedData* hub = SharedData::Instance();
  HubModule* module =
      hub ? hub->module(HubModuleKind::kExternalDevice) : nullptr;
  return module ? module->external_device_interface() : nullptr;
}

int32_t ExternalDeviceImpl::SetCallbacks(
    const ExternalDeviceCallbacks& callbacks) {
  if (ExternalDevice* devices = Module())
    return devices->SetCallbacks(callbacks);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::SetIdentity(const std::string& first,
                                        const std::string& second,
                                        int32_t value) {
  if (ExternalDevice* devices = Module())
    return devices->SetIdentity(first, second, value);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddStreamInputDevice(
    const ExternalDeviceDescription& description,
    int32_t first,
    int32_t second,
    int32_t third) {
  if (ExternalDevice* devices = Module())
    return devices->AddStreamInputDevice(description, first, second, third);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddFrameInputDevice(
    const ExternalDeviceDescription& description,
    int32_t value) {
  if (ExternalDevice* devices = Module())
    return devices->AddFrameInputDevice(description, value);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::PushEncodedVideo(uint16_t identity,
                                             const uint8_t* data,
                                             int32_t length) {
  if (ExternalDevice* devices = Module())
    return devices->PushEncodedVideo(identity, data, length);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::PushEncodedVoice(uint16_t identity,
                                             const uint8_t* data,
                                             int32_t length,
                                             int32_t value) {
  if (ExternalDevice* devices = Module())
    return devices->PushEncodedVoice(identity, data, length, value);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::PushVideoFrame(uint16_t identity,
                                           const ExternalVideoFrame& frame) {
  if (ExternalDevice* devices = Module())
    return devices->PushVideoFrame(identity, frame);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::PushVoiceSamples(uint16_t identity,
                                             const int16_t* samples,
                                             int32_t count,
                                             int32_t sample_rate) {
  if (ExternalDevice* devices = Module())
    return devices->PushVoiceSamples(identity, samples, count, sample_rate);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveDevice(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveDevice(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVideoEncodedFrameToNetRender(
    uint16_t identity,
    uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVideoEncodedFrameToNetRender(identity, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVideoEncodedFrameToNetRender(
    uint16_t identity,
    uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVideoEncodedFrameToNetRender(identity, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVideoToNetRender(
    uint16_t identity,
    const std::string& account,
    uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVideoToNetRender(identity, account, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVideoToNetRender(
    uint16_t identity,
    const std::string& account,
    uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVideoToNetRender(identity, account, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AllowPreviewVideosToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->AllowPreviewVideosToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::DisableVideosToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->DisableVideosToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AllowRemoteVideosToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->AllowRemoteVideosToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::DisableRemoteVideosToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->DisableRemoteVideosToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVoiceDataToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVoiceDataToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVoiceToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVoiceToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVoiceDataToNetRender(
    uint16_t identity,
    const std::string& account) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVoiceDataToNetRender(identity, account);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVoiceToNetRender(
    uint16_t identity,
    const std::string& account) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVoiceToNetRender(identity, account);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AllowVoiceDataToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->AllowVoiceDataToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::DisableVoicesToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->DisableVoicesToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AllowRemoteVoicesToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->AllowRemoteVoicesToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::DisableVoiceDataToNetRender(uint16_t identity) {
  if (ExternalDevice* devices = Module())
    return devices->DisableVoiceDataToNetRender(identity);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVideoTap(uint32_t device,
                                             int32_t first,
                                             int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVideoTap(device, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVideoTap(uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVideoTap(device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVideoTap(const std::string& account,
                                              uint32_t device,
                                              int32_t first,
                                              int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVideoTap(account, device, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVideoTap(const std::string& account,
                                                 uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVideoTap(account, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVideoTapEx(uint32_t device,
                                               int32_t first,
                                               int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVideoTapEx(device, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVideoTapEx(uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVideoTapEx(device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVideoTapEx(const std::string& account,
                                                uint32_t device,
                                                int32_t first,
                                                int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVideoTapEx(account, device, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVideoTapEx(const std::string& account,
                                                   uint32_t device) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVideoTapEx(account, device);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVoiceTap(int32_t first, int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVoiceTap(first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVoiceTap() {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVoiceTap();
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVoiceTap(const std::string& account,
                                              int32_t first,
                                              int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVoiceTap(account, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVoiceTap(const std::string& account) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVoiceTap(account);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddLocalVoiceTapEx(int32_t first, int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddLocalVoiceTapEx(first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveLocalVoiceTapEx() {
  if (ExternalDevice* devices = Module())
    return devices->RemoveLocalVoiceTapEx();
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::AddRemoteVoiceTapEx(const std::string& account,
                                                int32_t first,
                                                int32_t second) {
  if (ExternalDevice* devices = Module())
    return devices->AddRemoteVoiceTapEx(account, first, second);
  return kExternalDeviceModuleAbsent;
}

int32_t ExternalDeviceImpl::RemoveRemoteVoiceTapEx(const std::string& account) {
  if (ExternalDevice* devices = Module())
    return devices->RemoveRemoteVoiceTapEx(account);
  return kExternalDeviceModuleAbsent;
}

}  // namespace conf
