#include "meeting/conference/client/voice/voice_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/business_hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

VoiceHubModule::VoiceHubModule(SharedData* hub,
                               BusinessHandler* business,
                               std::unique_ptr<vv::VoiceEngineInterface> engine)
    : business_(business) {
  VoiceModuleImpl::VoiceActiveRequest request;
  if (business_) {
    request = base::BindRepeating(
        [](BusinessHandler* handler, bool active) {
          handler->SetVoiceActive(active);
        },
        base::Unretained(business_));
  }
  module_ = std::make_unique<VoiceModuleImpl>(hub, std::move(engine),
                                              std::move(request));
  if (business_)
    business_->AddObserver(this);
}

VoiceHubModule::~VoiceHubModule() {
  if (business_)
    business_->RemoveObserver(this);
  if (bridge_)
    module_->RemoveDataServerObserver(bridge_.get());
}

aio::Handler* VoiceHubModule::GetHandler() {
  return module_.get();
}

void VoiceHubModule::AddDataServerObserver(DataServerObserver* observer) {
  if (!observer || bridge_)
    return;
  bridge_ = std::make_unique<ServerObserverBridge>(observer);
  module_->AddDataServerObserver(bridge_.get());
}

void VoiceHubModule::RemoveDataServerObserver(DataServerObserver* observer) {
  if (!bridge_ || bridge_->hub() != observer)
    return;
  module_->RemoveDataServerObserver(bridge_.get());
  bridge_.reset();
}

void VoiceHubModule::ServerObserverBridge::OnDataServerStateChanged() {
  hub_->OnDataServerStateChanged();
}

void VoiceHubModule::ServerObserverBridge::OnDataServerAttendeeChanged(
    int32_t id,
    int32_t kind,
    int32_t count) {
  hub_->OnDataServerAttendeeChanged(id, kind, count);
}

void VoiceHubModule::ServerObserverBridge::OnDataServerSelected(
    int32_t id,
    int32_t kind,
    const std::string& address,
    int32_t port) {
  hub_->OnDataServerSelected(id, kind, address, port);
}

void VoiceHubModule::OnTimer(int32_t tick_count) {
  module_->OnTimer(static_cast<uint32_t>(tick_count));
}

void VoiceHubModule::OnConferenceEntered() {
  module_->OnConferenceEntered();
}

void VoiceHubModule::OnAttendeeLeft(const std::string& account) {
  module_->OnAttendeeLeft(account);
}

void VoiceHubModule::OnVoiceSpeakers(
    const std::vector<QConfVoiceSpeaker>& speakers) {
  module_->OnVoiceSpeakerList(speakers);
}

void VoiceHubModule::OnSpeakStateChanged(const std::string& account,
                                         int32_t state) {
  module_->OnSpeakStateChanged(account, static_cast<uint32_t>(state));
}

HubModuleFactory VoiceHubModuleFactory(VoiceEngineFactory engines) {
  return base::BindRepeating(
      [](const VoiceEngineFactory& engines,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        std::unique_ptr<vv::VoiceEngineInterface> engine =
            engines ? engines.Run() : nullptr;
        if (!engine)
          return nullptr;
        auto* business = static_cast<BusinessHubModule*>(
            hub->module(HubModuleKind::kBusiness));
        return std::make_unique<VoiceHubModule>(
            hub, business ? business->business()->handler() : nullptr,
            std::move(engine));
      },
      std::move(engines));
}

}  // namespace conf
