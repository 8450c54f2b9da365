// A data module (voice, video, ...) in its hub slot. The holder owns the
// module, which is the network handler the hub registers for the slot, and
// follows the business module for it: when the business module starts work
// in a room (after the first accepted entry), stops it (on leave) or hands
// over a new start record (after a re-entry), the holder passes the event
// to the data module, whose channel handler then chooses a data server of
// its kind, connects and logs in, or closes its channels.
//
// Lives on the hub's thread (the user-interface thread), where the business
// module tells its observers; the data module hands each event on to its
// service thread itself.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_DATA_HUB_MODULE_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_DATA_HUB_MODULE_H_

#include <memory>

#include "base/sequence_checker.h"
#include "meeting/conference/common/business/business_observer.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

// The data modules' start record made from the business module's one; the
// records stay shared with the business module's copies.
DataModuleStartInfo MakeDataModuleStartInfo(const StartworkInfo& info);

class DataHubModule : public HubModule, public BusinessObserver {
 public:
  // Observes `business` (the hub's business handler, created before the
  // data modules and deleted after them) when there is one.
  DataHubModule(BusinessHandler* business, std::unique_ptr<DataModule> module);
  DataHubModule(const DataHubModule&) = delete;
  DataHubModule& operator=(const DataHubModule&) = delete;
  ~DataHubModule() override;

  // HubModule:
  aio::Handler* GetHandler() override;
  DataModule* GetDataModule() override;
  void AddDataServerObserver(DataServerObserver* observer) override;
  void RemoveDataServerObserver(DataServerObserver* observer) override;

  // BusinessObserver:
  void OnStartwork(const StartworkInfo& info) override;
  void OnStopwork() override;
  void OnStartOptionsChanged(const StartworkInfo& info) override;
  // The access server's word on data servers reaches the module, which
  // leaves a server that went away and may choose again.
  void OnClusterGroupChanged(const QAccessServerRunState& state) override;
  void OnDataServerOnline(const ConfDataServerRunState& server) override;
  void OnDataServerOffline(const ConfDataServerRunState& server) override;
  void OnDateServerAttendeeChanged(uint32_t server_id,
                                   int32_t server_kind,
                                   int32_t attendee_count) override;

 private:
  BusinessHandler* const business_;
  const std::unique_ptr<DataModule> module_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The factory of the five data-module slots (voice, video, whiteboard,
// screen share, file share): a data module of the slot's kind that keeps
// its channels, observing the hub's business module. Null for any other
// slot.
std::unique_ptr<HubModule> CreateDataHubModule(HubModuleKind kind,
                                               SharedData* hub);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_DATA_HUB_MODULE_H_
