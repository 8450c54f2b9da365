// The business module in its hub slot: the hub registers its service
// handler as network service 11 on the hub's thread, and the module writes
// the room into the hub's store.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_HUB_MODULE_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_HUB_MODULE_H_

#include <memory>

#include "meeting/conference/common/business/client_business_module.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

class BusinessHubModule : public HubModule {
 public:
  // Reads `auto_reconnect` of the hub's start options.
  explicit BusinessHubModule(SharedData* hub);
  BusinessHubModule(const BusinessHubModule&) = delete;
  BusinessHubModule& operator=(const BusinessHubModule&) = delete;
  ~BusinessHubModule() override;

  ClientBusinessModule* business() { return &module_; }

  // HubModule:
  aio::Handler* GetHandler() override;
  BusinessHandler* GetBusinessHandler() override;

 private:
  ClientBusinessModule module_;
};

// The factory of the business slot.
std::unique_ptr<HubModule> CreateBusinessHubModule(SharedData* hub);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_BUSINESS_HUB_MODULE_H_
