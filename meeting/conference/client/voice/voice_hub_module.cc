#include "meeting/conference/client/voice/voice_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

VoiceModuleImpl::VoiceActiveRequest VoiceActiveRequestOf(
    BusinessHandler* business) {
  if (!business)
    return VoiceModuleImpl::VoiceActiveRequest();
  return base::BindRepeating(
      [](BusinessHandler* handler, bool active) {
        handler->SetVoiceActive(active);
      },
      base::Unretained(business));
}

// Read at each device change, so a change of the start options holds at
// once.
bool TakeNewVoiceDevice(SharedData* hub, bool recording) {
  const EngineStartOptions& options = hub->start_options();
  return (recording ? options.auto_use_new_microphone
                    : options.auto_use_new_speaker) != 0;
}

}  // namespace

VoiceHubModule::VoiceHubModule(SharedData* hub,
                               std::unique_ptr<vv::VoiceEngineInterface> engine)
    : DataHubModule(hub->business_handler(),
                    std::make_unique<VoiceModuleImpl>(
                        hub,
                        std::move(engine),
                        VoiceActiveRequestOf(hub->business_handler()))) {
  voice()->SetNewDevicePolicy(
      base::BindRepeating(&TakeNewVoiceDevice, base::Unretained(hub)));
}

VoiceHubModule::~VoiceHubModule() = default;

VoiceModuleImpl* VoiceHubModule::voice() {
  // The data module of this slot is always the voice module made above.
  return static_cast<VoiceModuleImpl*>(DataHubModule::GetDataModule());
}

void VoiceHubModule::AddRecordObserverTo(RecordModule* record) {
  if (auto* module = voice())
    record->AddObserver(module);
}

void VoiceHubModule::RemoveRecordObserverFrom(RecordModule* record) {
  if (auto* module = voice())
    record->RemoveObserver(module);
}

Voice* VoiceHubModule::voice_interface() {
  return voice();
}

void VoiceHubModule::AddVoiceSource(vv::ExternalAudioDeviceInterface* source) {
  voice()->AddExternalAudioDevice(source);
}

void VoiceHubModule::RemoveVoiceSource(
    vv::ExternalAudioDeviceInterface* source) {
  voice()->RemoveExternalAudioDevice(source);
}

void VoiceHubModule::OnTimer(int32_t tick_count) {
  voice()->OnTimer(static_cast<uint32_t>(tick_count));
}

void VoiceHubModule::OnConferenceEntered() {
  voice()->OnConferenceEntered();
}

void VoiceHubModule::OnAttendeeLeft(const std::string& account) {
  voice()->OnAttendeeLeft(account);
}

void VoiceHubModule::OnVoiceSpeakers(
    const std::vector<QConfVoiceSpeaker>& speakers) {
  voice()->OnVoiceSpeakerList(speakers);
}

void VoiceHubModule::OnSpeakStateChanged(const std::string& account,
                                         int32_t state) {
  // The business module tells 1 (speaking) or 0, not the flag word the
  // voice module reads its speaking bit from.
  voice()->OnSpeakStateChanged(account,
                               state != 0 ? kAttendeeSpeakingFlag : 0u);
}

void VoiceHubModule::OnVoiceSpeakerActive(const std::string& account,
                                          const QConfVoiceSpeaker& speaker) {
  voice()->OnVoiceSpeakerAdded(account, speaker);
}

void VoiceHubModule::OnVoiceSpeakerInactive(const std::string& account,
                                            const QConfVoiceSpeaker& speaker) {
  voice()->OnVoiceSpeakerRemoved(account, speaker);
}

HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines) {
  return VoiceHubModuleFactory(std::move(engines), VoiceModuleMadeCallback());
}

HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines,
                                       VoiceModuleMadeCallback made) {
  return base::BindRepeating(
      [](const VoiceEngineFactory& engines, const VoiceModuleMadeCallback& made,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        std::unique_ptr<vv::VoiceEngineInterface> engine =
            engines ? engines.Run() : nullptr;
        if (!engine)
          return nullptr;
        auto module = std::make_unique<VoiceHubModule>(hub, std::move(engine));
        if (made)
          made.Run(module->voice());
        return module;
      },
      std::move(engines), std::move(made));
}

}  // namespace conf
