#include "meeting/conference/common/engine/data_hub_module.h"

#include <utility>

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"
#include "meeting/conference/common/data_module_video/data_module_video.h"
#include "meeting/conference/common/data_module_voice/data_module_voice.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

DataModuleStartInfo MakeDataModuleStartInfo(const StartworkInfo& info) {
  DataModuleStartInfo start;
  start.selection_type = info.data_server_select_type;
  start.password = info.password_digest;
  start.own_attendee = info.own;
  start.attribute = info.attribute;
  start.access_state = info.access_server_state;
  return start;
}

DataHubModule::DataHubModule(BusinessHandler* business,
                             std::unique_ptr<DataModule> module)
    : business_(business), module_(std::move(module)) {
  DCHECK(module_);
  if (business_)
    business_->AddObserver(this);
}

DataHubModule::~DataHubModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (business_)
    business_->RemoveObserver(this);
}

aio::Handler* DataHubModule::GetHandler() {
  return module_.get();
}

DataModule* DataHubModule::GetDataModule() {
  return module_.get();
}

void DataHubModule::AddDataServerObserver(DataServerObserver* observer) {
  module_->AddDataServerObserver(observer);
}

void DataHubModule::RemoveDataServerObserver(DataServerObserver* observer) {
  module_->RemoveDataServerObserver(observer);
}

void DataHubModule::OnStartwork(const StartworkInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnStartwork(MakeDataModuleStartInfo(info));
}

void DataHubModule::OnStopwork() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnStopwork();
}

void DataHubModule::OnStartOptionsChanged(const StartworkInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnStartOptionsChanged(MakeDataModuleStartInfo(info));
}

void DataHubModule::OnClusterGroupChanged(const QAccessServerRunState& state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnClusterGroupChanged(state);
}

void DataHubModule::OnDataServerOnline(const ConfDataServerRunState& server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnDataServerOnline(QDataServerRunState(server));
}

void DataHubModule::OnDataServerOffline(const ConfDataServerRunState& server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnDataServerOffline(QDataServerRunState(server));
}

void DataHubModule::OnDateServerAttendeeChanged(uint32_t server_id,
                                                int32_t server_kind,
                                                int32_t attendee_count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  module_->OnDateServerAttendeeChanged(static_cast<int32_t>(server_id),
                                       server_kind, attendee_count);
}

namespace {

// The data modules of this program until their media modules take the
// slots: they keep the channels to a data server of their
// kind (selection, login, keep-alive) and count what arrives; received
// media has no receiver yet.
template <typename Base, typename ChannelHandler>
class HubChannelDataModule : public Base {
 public:
  explicit HubChannelDataModule(ConfSharedDataInterface* shared_data)
      : Base(shared_data) {}

  // DataModule:
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override {
    return std::make_unique<ChannelHandler>(this);
  }
  // DataModuleAioHandler::Observer, on the service thread:
  void OnChannelClosed(int32_t /*index*/) override {}
  void OnChannelAuthCompleted(int32_t /*index*/,
                              bool /*reliable_udp*/) override {}
  void OnChannelSendCompleted(int32_t /*index*/, int32_t /*queued*/) override {}
  void OnReceiveMessage(int32_t /*index*/,
                        uint16_t /*id*/,
                        const uint8_t* /*body*/,
                        uint32_t length) override {
    this->AddReceivedBytes(length);
  }
};

template <typename Base, typename ChannelHandler>
std::unique_ptr<HubModule> MakeChannelHubModule(SharedData* hub) {
  return std::make_unique<DataHubModule>(
      hub->business_handler(),
      std::make_unique<HubChannelDataModule<Base, ChannelHandler>>(hub));
}

}  // namespace

std::unique_ptr<HubModule> CreateDataHubModule(HubModuleKind kind,
                                               SharedData* hub) {
  switch (kind) {
    case HubModuleKind::kVoice:
      return MakeChannelHubModule<DataModuleVoice,
                                  DefaultVoiceDataModuleAioHandler>(hub);
    case HubModuleKind::kVideo:
      return MakeChannelHubModule<DataModuleVideo,
                                  DefaultVideoDataModuleAioHandler>(hub);
    case HubModuleKind::kWhiteboard:
      return MakeChannelHubModule<DataModule,
                                  DefaultWhiteboardDataModuleAioHandler>(hub);
    case HubModuleKind::kScreenShare:
      return MakeChannelHubModule<DataModule,
                                  DefaultScreenShareDataModuleAioHandler>(hub);
    case HubModuleKind::kFileShare:
      return MakeChannelHubModule<DataModule,
                                  DefaultFileShareDataModuleAioHandler>(hub);
    default:
      return nullptr;
  }
}

}  // namespace conf
