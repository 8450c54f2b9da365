// The voice module in its hub slot: the hub registers the module as network
// service 12 on a thread of its own and reaches it through its conf::Voice
// face. As a data module it follows the business module's start and stop
// of work (its channel to the voice data server); as the voice module it
// hears the business module's voice events (speakers and their voice
// activity, speaking state, arrivals and leaves, the entry and the
// one-second tick) and asks it for voice activity (826). The room's voice
// engine comes from the factory the program gives the slot; the start
// options say whether a newly plugged microphone or loudspeaker is taken
// into use.
//
// Made and destroyed on the hub's (user-interface) thread, after and
// before the business module.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_HUB_MODULE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/common/engine/data_hub_module.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

using VoiceEngineFactory =
    base::RepeatingCallback<std::unique_ptr<vv::VoiceEngineInterface>()>;

class VoiceHubModule : public DataHubModule {
 public:
  // `hub` outlives the module; its business handler, when it has one, is
  // observed and asked for voice activity.
  VoiceHubModule(SharedData* hub,
                 std::unique_ptr<vv::VoiceEngineInterface> engine);
  VoiceHubModule(const VoiceHubModule&) = delete;
  VoiceHubModule& operator=(const VoiceHubModule&) = delete;
  ~VoiceHubModule() override;

  VoiceModuleImpl* voice();

  // HubModule:
  Voice* voice_interface() override;
  // The module follows the conference record.
  void AddRecordObserverTo(RecordModule* record) override;
  void RemoveRecordObserverFrom(RecordModule* record) override;
  // The source becomes one of the module's external audio devices.
  void AddVoiceSource(vv::ExternalAudioDeviceInterface* source) override;
  void RemoveVoiceSource(vv::ExternalAudioDeviceInterface* source) override;

  // BusinessObserver:
  void OnTimer(int32_t tick_count) override;
  void OnConferenceEntered() override;
  void OnAttendeeLeft(const std::string& account) override;
  void OnVoiceSpeakers(const std::vector<QConfVoiceSpeaker>& speakers) override;
  void OnSpeakStateChanged(const std::string& account, int32_t state) override;
  void OnVoiceSpeakerActive(const std::string& account,
                            const QConfVoiceSpeaker& speaker) override;
  void OnVoiceSpeakerInactive(const std::string& account,
                              const QConfVoiceSpeaker& speaker) override;
};

// The factory of the voice slot over `engines`; the slot stays empty when
// it gives no engine.
HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines);
// The same, also telling `made` of each module it makes, which lives until
// the hub shuts down.
using VoiceModuleMadeCallback = base::RepeatingCallback<void(VoiceModuleImpl*)>;
HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines,
                                       VoiceModuleMadeCallback made);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_HUB_MODULE_H_
