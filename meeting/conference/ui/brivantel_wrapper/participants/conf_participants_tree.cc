// The main tree's automatic video: preview settings, main-camera switches,
// device and attendee departures, entering the room.
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"

#include <QStandardItem>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

namespace conf {
namespace {

constexpr int kAutomaticOrigin = ConfVideoWindowContainer::kOriginAutomatic;

bool Speaks(const QConfAttendee& attendee) {
  return (attendee.Get().flags() & ConfParticipantsTreeItem::kSpeakingFlag) !=
         0;
}

}  // namespace

ConfParticipantsTree::ConfParticipantsTree(QWidget* parent)
    : ConfParticipantsBaseTree(parent) {
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_EnterConference, this,
          &ConfParticipantsTree::OnConferenceEntered);
  connect(control, &ConfControlCenter::sig_RefreshAccountVideo, this,
          &ConfParticipantsTree::RefreshAllVideo);
  connect(control, &ConfControlCenter::sig_ShareVideo, this,
          &ConfParticipantsTree::OnOwnShareVideo);
  connect(control, &ConfControlCenter::sig_SwitchMainVideo, this,
          &ConfParticipantsTree::OnOwnSwitchMainVideo);
}

ConfParticipantsTree::~ConfParticipantsTree() = default;

void ConfParticipantsTree::OnOwnShareVideo(bool /*share*/) {
  const std::string self = SelfAccount();
  UpdateVideoIcon(self);
  ApplyVideoPreview(self);
}

void ConfParticipantsTree::OnOwnSwitchMainVideo(vv::DeviceIdentity old_device,
                                                vv::DeviceIdentity new_device) {
  const std::string self = SelfAccount();
  UpdateVideoIcon(self);
  SwitchMainVideo(self, old_device.value, new_device.value, true);
}

void ConfParticipantsTree::RefreshAllVideo() {
  // A copy: opening and closing videos may re-enter the tree.
  std::vector<std::string> accounts;
  for (const auto& [account, item] : account_map())
    accounts.push_back(account);
  for (const std::string& account : accounts) {
    if (ConfParticipantsTreeItem* state = ItemState(account)) {
      state->UpdateVideoIcon();
      RepaintRow(FindItem(account));
    }
    ApplyVideoPreview(account);
  }
}

void ConfParticipantsTree::ApplyVideoPreview(const std::string& account) {
  ConfDataCenter* center = ParticipantsCenter();
  ConfControlCenter* control = ParticipantsControl();
  ConfSettingData* settings = center->settings();
  if (!control || !settings)
    return;
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  if (!attendee)
    return;
  if (!center->CanOperateAccount(account)) {
    emit control->sig_CloseAccountPopupVideoDevice(
        account, vv::DeviceIdentity{kNoVideoDevice});
    control->CloseAccountVideos(account);
    if (RoundTourRuns())
      center->round_tour_queue().RemoveAccount(account);
    return;
  }
  const uint32_t main = attendee->Get().main_video_device();
  const ConfSettingData::General& general = settings->general;
  bool opened_main = false;
  bool opened_all = false;
  if (account == SelfAccount()) {
    if (general.preview_owner_video_type == 1) {
      control->OpenAccountVideo(account, main, kParticipantsFrameIndex,
                                kAutomaticOrigin);
      opened_main = true;
    } else if (general.preview_owner_video_type == 2) {
      control->OpenAccountAllVideo(account, kParticipantsFrameIndex);
      opened_all = true;
    }
  }
  const bool opened_any = opened_main || opened_all;
  if (Speaks(*attendee)) {
    if (general.preview_speaker_video_type == 1 && !opened_any)
      control->OpenAccountVideo(account, main, kParticipantsFrameIndex,
                                kAutomaticOrigin);
    else if (general.preview_speaker_video_type == 2 && !opened_all)
      control->OpenAccountAllVideo(account, kParticipantsFrameIndex);
  } else {
    if (general.close_speaker_video_type == 1 && !opened_any) {
      control->CloseAccountVideo(account, main, kParticipantsFrameIndex,
                                 kAutomaticOrigin);
    } else if (general.close_speaker_video_type == 2 && !opened_all) {
      control->CloseAccountAllVideo(account,
                                    opened_main ? main : kNoVideoDevice,
                                    kParticipantsFrameIndex);
    }
  }
  if (RoundTourRuns())
    UpdateRoundTourQueue(account, true);
}

void ConfParticipantsTree::SwitchMainVideo(const std::string& account,
                                           uint32_t old_device,
                                           uint32_t new_device,
                                           bool from_own_signal) {
  ConfDataCenter* center = ParticipantsCenter();
  ConfControlCenter* control = ParticipantsControl();
  ConfSettingData* settings = center->settings();
  if (!control || !settings)
    return;
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  ConfAccountInfo* info = center->FindAccountInfo(account);
  if (!attendee || !info)
    return;
  const bool own = account == SelfAccount();
  const bool speaks = Speaks(*attendee);
  const ConfSettingData::General& general = settings->general;
  const int preview_type = own ? general.preview_owner_video_type
                               : general.preview_speaker_video_type;
  const ConfAccountInfo::WindowEntry* old_entry =
      info->FindDeviceWindow(old_device, kParticipantsFrameIndex, false);
  const bool old_shown = old_entry && old_entry->view;
  // The window entry keeps the open reason of the video it shows. A video
  // opened by hand or by the host's synchronisation is never closed by
  // the automatic rules, a main-camera switch included.
  const bool replace =
      old_shown && old_entry->kind != ConfVideoWindowContainer::kOriginUser &&
      old_entry->kind != ConfVideoWindowContainer::kOriginSync &&
      (!speaks || preview_type != 2);
  const bool follow = from_own_signal ||
                      (own && general.preview_owner_video_type != 0) ||
                      (speaks && general.preview_speaker_video_type != 0);
  if (center->CanOperateAccount(account) && follow) {
    const ConfAccountInfo::WindowEntry* new_entry =
        info->FindDeviceWindow(new_device, kParticipantsFrameIndex, false);
    const bool new_shown = new_entry && new_entry->view;
    if (new_shown) {
      if (old_shown) {
        control->SwapVideo(account, old_device, account, new_device,
                           kParticipantsFrameIndex);
        if (replace)
          control->CloseVideoInWindow(account, old_device,
                                      kParticipantsFrameIndex, 2);
      }
    } else if (replace) {
      control->MoveVideo(account, old_device, account, new_device,
                         kParticipantsFrameIndex, kAutomaticOrigin);
    } else {
      control->OpenAccountVideo(account, new_device, kParticipantsFrameIndex,
                                kAutomaticOrigin);
      if (old_shown)
        control->SwapVideo(account, old_device, account, new_device,
                           kParticipantsFrameIndex);
    }
  } else if (replace) {
    control->CloseVideoInWindow(account, old_device, kParticipantsFrameIndex,
                                2);
  }
  if (!RoundTourRuns())
    return;
  const ConfSettingData::RoundTour& tour = settings->round_tour;
  const EnableAndType& group = own      ? tour.mode.owner
                               : speaks ? tour.mode.speaker
                                        : tour.mode.non_speaker;
  if (group.enable && group.type == 0) {
    ConfVideoRoundTourQueue& queue = center->round_tour_queue();
    queue.Remove(account, old_device);
    if (new_device != kNoVideoDevice && !queue.Find(account, new_device))
      queue.Add(account, new_device);
  }
}

void ConfParticipantsTree::RemoveAttendee(const std::string& account) {
  ConfDataCenter* center = ParticipantsCenter();
  if (ConfControlCenter* control = ParticipantsControl()) {
    emit control->sig_CloseAccountPopupVideoDevice(
        account, vv::DeviceIdentity{kNoVideoDevice});
    control->CloseAccountVideos(account);
  }
  RemoveItem(account);
  if (center->remote_control_account() == account)
    center->set_remote_control_account(std::string());
  if (RoundTourRuns())
    center->round_tour_queue().RemoveAccount(account);
}

void ConfParticipantsTree::OnConferenceEntered(bool /*is_first_enter*/) {
  ConfDataCenter* center = ParticipantsCenter();
  ConfSettingData* settings = center->settings();
  if (!settings)
    return;
  std::vector<std::string> accounts;
  for (const auto& [account, info] : center->account_infos())
    accounts.push_back(account);
  for (const std::string& account : accounts) {
    const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
    if (!attendee)
      continue;
    UpdateAttendee(*attendee);
    if (settings->general.preview_speaker_video_type != 0)
      ApplyVideoPreview(account);
  }
  if (settings->general.preview_owner_video_type != 0)
    ApplyVideoPreview(SelfAccount());
}

}  // namespace conf
