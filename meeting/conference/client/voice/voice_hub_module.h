// The voice module in its hub slot: the hub registers the module as network
// service 12 on a thread of its own; the module hears the business module's
// voice events (speakers, speaking state, arrivals and leaves, the entry
// and the one-second tick) and asks it for voice activity (826). The room's
// voice engine comes from the factory the program gives the slot.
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
#include "meeting/conference/common/business/business_observer.h"
#include "meeting/conference/common/engine/data_server_observer.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

class BusinessHandler;

using VoiceEngineFactory =
    base::RepeatingCallback<std::unique_ptr<vv::VoiceEngineInterface>()>;

class VoiceHubModule : public HubModule, public BusinessObserver {
 public:
  // `business` (may be null) outlives the module.
  VoiceHubModule(SharedData* hub,
                 BusinessHandler* business,
                 std::unique_ptr<vv::VoiceEngineInterface> engine);
  VoiceHubModule(const VoiceHubModule&) = delete;
  VoiceHubModule& operator=(const VoiceHubModule&) = delete;
  ~VoiceHubModule() override;

  VoiceModuleImpl* voice() { return module_.get(); }

  // HubModule:
  aio::Handler* GetHandler() override;
  void AddDataServerObserver(DataServerObserver* observer) override;
  void RemoveDataServerObserver(DataServerObserver* observer) override;

  // BusinessObserver:
  void OnTimer(int32_t tick_count) override;
  void OnConferenceEntered() override;
  void OnAttendeeLeft(const std::string& account) override;
  void OnVoiceSpeakers(const std::vector<QConfVoiceSpeaker>& speakers) override;
  void OnSpeakStateChanged(const std::string& account, int32_t state) override;

 private:
  // Hands the module's data-server events to the hub's observer.
  class ServerObserverBridge : public DataModule::DataServerObserver {
   public:
    explicit ServerObserverBridge(conf::DataServerObserver* hub) : hub_(hub) {}
    void OnDataServerStateChanged() override;
    void OnDataServerAttendeeChanged(int32_t id,
                                     int32_t kind,
                                     int32_t count) override;
    void OnDataServerSelected(int32_t id,
                              int32_t kind,
                              const std::string& address,
                              int32_t port) override;
    conf::DataServerObserver* hub() const { return hub_; }

   private:
    conf::DataServerObserver* const hub_;
  };

  BusinessHandler* const business_;
  std::unique_ptr<VoiceModuleImpl> module_;
  std::unique_ptr<ServerObserverBridge> bridge_;
};

// The factory of the voice slot over `engines`; the slot stays empty when
// it gives no engine.
HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_HUB_MODULE_H_
