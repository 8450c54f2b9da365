// The hub's part of the shared-data interface that needs its modules: the
// data modules' selected servers, server switches, byte totals and
// monitoring parts, the own cameras' preview flags, the preview notices
// of the external-device module and the own voice's source to the record
// module.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/bind.h"

#include "base/logging.h"
#include "core/aio/aio_engine.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

struct HubDataChannel {
  HubModuleKind module;
  // The data-server kind the store and the run state use.
  int32_t server_kind;
};

// By channel index: video, voice, whiteboard, screen share, file share.
constexpr HubDataChannel kHubDataChannels[] = {
    {HubModuleKind::kVideo, 1},      {HubModuleKind::kVoice, 0},
    {HubModuleKind::kWhiteboard, 2}, {HubModuleKind::kScreenShare, 3},
    {HubModuleKind::kFileShare, 4},
};

// The order in which the data modules add to the monitoring report.
constexpr HubModuleKind kHubMonitorOrder[] = {
    HubModuleKind::kVideo,       HubModuleKind::kVoice,
    HubModuleKind::kWhiteboard,  HubModuleKind::kFileShare,
    HubModuleKind::kScreenShare,
};

}  // namespace

DataModule* SharedData::data_module(HubModuleKind kind) const {
  HubModule* m = module(kind);
  return m ? m->GetDataModule() : nullptr;
}

DataModule* SharedData::ChannelDataModule(int32_t channel,
                                          int32_t* kind) const {
  if (channel < 0 ||
      channel >= static_cast<int32_t>(std::size(kHubDataChannels)))
    return nullptr;
  const HubDataChannel& entry = kHubDataChannels[channel];
  if (kind)
    *kind = entry.server_kind;
  return data_module(entry.module);
}

std::unique_ptr<DataServerAddress> SharedData::GetDataServerState(
    int32_t channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t kind = 0;
  DataModule* m = ChannelDataModule(channel, &kind);
  if (!m)
    return nullptr;
  const SelectedDataServer& selected = m->selected_server();
  if (selected.address.empty())
    return nullptr;
  DataServerAddress wanted;
  wanted.server_kind = static_cast<uint32_t>(kind);
  wanted.port = static_cast<uint32_t>(selected.port);
  // The store copies at most what its field holds.
  const size_t length =
      std::min(selected.address.size(), sizeof(wanted.ip) - 1);
  selected.address.copy(wanted.ip, length);
  return FindDataServerAddress(wanted, selected.id());
}

void SharedData::SwitchDataServer(
    int32_t channel,
    std::unique_ptr<DataServerAddress> description) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t kind = 0;
  DataModule* m = ChannelDataModule(channel, &kind);
  if (!m || !description) {
    LOG(INFO) << "No data module switches channel " << channel;
    return;
  }
  auto target = std::make_unique<DataServerDescription>();
  target->address.assign(description->ip,
                         strnlen(description->ip, sizeof(description->ip)));
  target->port = static_cast<int32_t>(description->port);
  target->server_id = description->server_id;
  target->kind = static_cast<int32_t>(description->server_kind);
  m->SwitchServer(std::move(target));
}

std::unique_ptr<aio::ResolvedHost> SharedData::GetResolvedHost(
    const std::string& host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  aio::IoEBase* main = engine_handle_ ? engine_handle_->main() : nullptr;
  if (!initialized_ || !main)
    return nullptr;
  return main->GetResolvedHost(host);
}

bool SharedData::FillRemoteMonitor(QConfRemoteMonitor* report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_ || !report)
    return false;
  ConfRemoteMonitor* fields = report->Mutable();
  fields->set_total_send_rate(0);
  fields->set_total_receive_rate(0);
  BusinessHandler* handler = business_handler();
  // -1 (no measurement) travels as the field's all-ones value.
  const int32_t latency = handler ? handler->GetLatency() : -1;
  fields->set_business_test_result(static_cast<uint32_t>(latency));
  fields->set_conf_id(GetOwnAttendee().Get().base().conf_id());
  fields->set_org_id(GetAttribute().Get().org_id());
  for (HubModuleKind kind : kHubMonitorOrder) {
    if (DataModule* m = data_module(kind))
      m->FillRemoteMonitor(report);
  }
  return true;
}

bool SharedData::FillFlowStatistics(QConfFlowStatistics* statistics) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_ || !statistics)
    return false;
  auto sent = [this](HubModuleKind kind) {
    DataModule* m = data_module(kind);
    return m ? m->sent_total() : 0.0;
  };
  auto received = [this](HubModuleKind kind) {
    DataModule* m = data_module(kind);
    return m ? m->received_total() : 0.0;
  };
  ConfFlowStatistics* fields = statistics->Mutable();
  fields->set_video_sent_bytes(sent(HubModuleKind::kVideo));
  fields->set_video_received_bytes(received(HubModuleKind::kVideo));
  fields->set_voice_sent_bytes(sent(HubModuleKind::kVoice));
  fields->set_voice_received_bytes(received(HubModuleKind::kVoice));
  fields->set_whiteboard_sent_bytes(sent(HubModuleKind::kWhiteboard));
  fields->set_whiteboard_received_bytes(received(HubModuleKind::kWhiteboard));
  fields->set_screen_share_sent_bytes(sent(HubModuleKind::kScreenShare));
  fields->set_screen_share_received_bytes(
      received(HubModuleKind::kScreenShare));
  fields->set_file_share_sent_bytes(sent(HubModuleKind::kFileShare));
  fields->set_file_share_received_bytes(received(HubModuleKind::kFileShare));
  return true;
}

void SharedData::OnLocalPreviewStateChanged(uint32_t device, bool previewing) {
  // The video module may call from its own threads; the own record is
  // written on the hub's thread only.
  if (PostToHubThread(base::BindOnce(&SharedData::OnLocalPreviewStateChanged,
                                     weak_self_, device, previewing))) {
    return;
  }
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_)
    return;
  QConfAttendee own = GetOwnAttendee();
  if (own.HasVideoDevice(device)) {
    own.SetVideoDevicePreviewing(device, previewing);
    SetOwnAttendee(own);
    BumpOwnSequence();
  }
  // A camera the own record does not list is still the devices' concern.
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&SharedData::TellExternalDeviceLocalPreview,
                                weak_self_, device, previewing));
}

void SharedData::OnRemotePreviewStateChanged(const std::string& account,
                                             uint32_t device,
                                             bool previewing) {
  // The video module may call with its lock held, from any thread: only
  // posts happen here.
  if (PostToHubThread(base::BindOnce(&SharedData::OnRemotePreviewStateChanged,
                                     weak_self_, account, device,
                                     previewing))) {
    return;
  }
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_)
    return;
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&SharedData::TellExternalDeviceRemotePreview,
                                weak_self_, account, device, previewing));
}

void SharedData::TellExternalDeviceLocalPreview(uint32_t device,
                                                bool previewing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HubModule* devices = module(HubModuleKind::kExternalDevice))
    devices->OnLocalPreviewStateChanged(device, previewing);
}

void SharedData::TellExternalDeviceRemotePreview(const std::string& account,
                                                 uint32_t device,
                                                 bool previewing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HubModule* devices = module(HubModuleKind::kExternalDevice))
    devices->OnRemotePreviewStateChanged(account, device, previewing);
}

bool SharedData::PostToHubThread(base::OnceClosure task) {
  if (task_runner_->BelongsToCurrentThread())
    return false;
  task_runner_->PostTask(FROM_HERE, std::move(task));
  return true;
}

void SharedData::OnLocalVoiceSourceChanged(bool added) {
  if (added) {
    task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&SharedData::TellRecordLocalVoice, weak_self_, true));
    return;
  }
  TellRecordLocalVoice(false);
}

void SharedData::TellRecordLocalVoice(bool added) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_)
    return;
  if (HubModule* record = module(HubModuleKind::kRecord))
    record->OnLocalVoiceSourceChanged(added);
}

}  // namespace conf
