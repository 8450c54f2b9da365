// ExternalDeviceHubModule as the net-render module's view of the
// conference: the video and voice client modules in the hub's slots, and
// the attendees of the hub's shared data.
#include "meeting/conference/client/externaldevice/external_device_hub_module.h"
#include "meeting/conference/client/video/video_hub_module.h"
#include "meeting/conference/client/voice/voice_hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

VideoModuleImpl* ExternalDeviceHubModule::video() {
  // The slot may hold a plain data module, which has no media.
  auto* slot =
      dynamic_cast<VideoHubModule*>(hub_->module(HubModuleKind::kVideo));
  return slot ? slot->video() : nullptr;
}

VoiceModuleImpl* ExternalDeviceHubModule::voice() {
  auto* slot =
      dynamic_cast<VoiceHubModule*>(hub_->module(HubModuleKind::kVoice));
  return slot ? slot->voice() : nullptr;
}

void ExternalDeviceHubModule::AddCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  if (HubModule* slot = hub_->module(HubModuleKind::kVideo))
    slot->AddExternalCamera(camera);
}

void ExternalDeviceHubModule::RemoveCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  if (HubModule* slot = hub_->module(HubModuleKind::kVideo))
    slot->RemoveExternalCamera(camera);
}

void ExternalDeviceHubModule::AddMicrophone(
    vv::ExternalAudioDeviceInterface* microphone) {
  if (HubModule* slot = hub_->module(HubModuleKind::kVoice))
    slot->AddVoiceSource(microphone);
}

void ExternalDeviceHubModule::RemoveMicrophone(
    vv::ExternalAudioDeviceInterface* microphone) {
  if (HubModule* slot = hub_->module(HubModuleKind::kVoice))
    slot->RemoveVoiceSource(microphone);
}

void ExternalDeviceHubModule::AddLocalVideoObserver(uint32_t video_id,
                                                    VideoDataCallback* record) {
  // Without such a video the video module keeps nothing.
  if (VideoModuleImpl* module = video())
    module->SetLocalRenderFlag(video_id, record);
}

void ExternalDeviceHubModule::RemoveLocalVideoObserver(
    uint32_t video_id,
    VideoDataCallback* record) {
  if (VideoModuleImpl* module = video())
    module->ClearLocalRenderFlag(video_id, record);
}

void ExternalDeviceHubModule::AddRemoteVideoObserver(
    const std::string& account,
    uint32_t video_id,
    VideoDataCallback* record) {
  if (VideoModuleImpl* module = video())
    module->SetRemoteRenderFlag(account, video_id, record);
}

void ExternalDeviceHubModule::RemoveRemoteVideoObserver(
    const std::string& account,
    uint32_t video_id,
    VideoDataCallback* record) {
  if (VideoModuleImpl* module = video())
    module->ClearRemoteRenderFlag(account, video_id, record);
}

void ExternalDeviceHubModule::RequestLocalKeyFrame(uint32_t video_id) {
  if (VideoModuleImpl* module = video())
    module->RequestLocalKeyFrame(video_id);
}

std::vector<uint32_t> ExternalDeviceHubModule::GetPreviewingLocalVideos() {
  VideoModuleImpl* module = video();
  return module ? module->GetPreviewingLocalVideos() : std::vector<uint32_t>();
}

std::vector<std::pair<std::string, uint32_t>>
ExternalDeviceHubModule::GetShownRemoteVideos() {
  VideoModuleImpl* module = video();
  return module ? module->GetShownRemoteVideos()
                : std::vector<std::pair<std::string, uint32_t>>();
}

void ExternalDeviceHubModule::AddLocalVoiceObserver(
    VoiceEncodedCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->AddLocalEncodedCallback(record);
}

void ExternalDeviceHubModule::RemoveLocalVoiceObserver(
    VoiceEncodedCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->RemoveLocalEncodedCallback(record);
}

void ExternalDeviceHubModule::AddLocalPcmObserver(VoiceAudioCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->AddLocalAudioCallback(record);
}

void ExternalDeviceHubModule::RemoveLocalPcmObserver(
    VoiceAudioCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->RemoveLocalAudioCallback(record);
}

void ExternalDeviceHubModule::AddRemoteVoiceObserver(
    const std::string& account,
    VoiceEncodedCallbacks* record) {
  // Nothing when the account is no speaker now.
  if (VoiceModuleImpl* module = voice())
    module->AddRemoteEncodedCallback(account, record);
}

void ExternalDeviceHubModule::RemoveRemoteVoiceObserver(
    const std::string& account,
    VoiceEncodedCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->RemoveRemoteEncodedCallback(account, record);
}

void ExternalDeviceHubModule::AddRemotePcmObserver(
    const std::string& account,
    VoiceAudioCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->AddRemoteAudioCallback(account, record);
}

void ExternalDeviceHubModule::RemoveRemotePcmObserver(
    const std::string& account,
    VoiceAudioCallbacks* record) {
  if (VoiceModuleImpl* module = voice())
    module->RemoveRemoteAudioCallback(account, record);
}

bool ExternalDeviceHubModule::IsLocalSpeaking() {
  VoiceModuleImpl* module = voice();
  return module && module->IsLocalSpeakerRegistered();
}

std::vector<std::string> ExternalDeviceHubModule::GetRemoteSpeakers() {
  VoiceModuleImpl* module = voice();
  return module ? module->GetRemoteVoiceAccounts() : std::vector<std::string>();
}

MediaAttendee ExternalDeviceHubModule::GetOwnAttendee() {
  const QConfAttendee own = hub_->GetOwnAttendee();
  return {own.Get().base().account(), own.Get().name()};
}

std::optional<MediaAttendee> ExternalDeviceHubModule::FindAttendee(
    const std::string& account) {
  std::optional<QConfAttendee> found = hub_->FindAttendee(account);
  if (!found)
    return std::nullopt;
  return MediaAttendee{found->Get().base().account(), found->Get().name()};
}

}  // namespace conf
