#include "meeting/conference/common/engine/business_hub_module.h"

#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

BusinessSettings BusinessSettingsOf(const SharedData* hub) {
  BusinessSettings settings;
  settings.auto_reconnect = hub->start_options().auto_reconnect != 0;
  return settings;
}

}  // namespace

BusinessHubModule::BusinessHubModule(SharedData* hub)
    : module_(hub, BusinessSettingsOf(hub)) {}

BusinessHubModule::~BusinessHubModule() = default;

aio::Handler* BusinessHubModule::GetHandler() {
  return &module_;
}

BusinessHandler* BusinessHubModule::GetBusinessHandler() {
  return module_.handler();
}

std::unique_ptr<HubModule> CreateBusinessHubModule(SharedData* hub) {
  return std::make_unique<BusinessHubModule>(hub);
}

}  // namespace conf
