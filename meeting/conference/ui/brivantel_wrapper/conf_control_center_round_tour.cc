// The control center's video round tour (its setting dialog, start and
// stop, and its steps) and the audio wrapper's level event: the levels to
// the video cells and the listeners, and voice stimulation, which brings
// the current speaker's video into a chosen cell of the primary frame.
#include <algorithm>
#include <memory>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_cell_views.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

namespace conf {
namespace {

bool g_round_tour_dialog_open = false;

// The jviews layout of the Training layout, where only the two places
// exist.
constexpr int kTwoPlaceLayoutType = 4;

}  // namespace

// static
bool ConfControlCenter::IsRoundTourDialogOpen() {
  return g_round_tour_dialog_open;
}

void ConfControlCenter::ShowVideoRoundTourSettingDialog() {
  g_round_tour_dialog_open = true;
  {
    ConfVideoRoundTourSettingDialog dialog;
    dialog.exec();
  }
  g_round_tour_dialog_open = false;
}

void ConfControlCenter::ToggleVideoRoundTour() {
  ConfDataCenter* center = DataCenter();
  if (center->round_tour_queue().Count() > 0) {
    VideoRoundTour(center->round_tour_frame_index(), false);
    return;
  }
  if (IsRoundTourUnblocked()) {
    if (!g_round_tour_dialog_open)
      ShowVideoRoundTourSettingDialog();
    return;
  }
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Warning"),
                  QObject::tr("The current conference room is being "
                              "synchronized, unable to video round tour."));
}

void ConfControlCenter::VideoRoundTour(int frame_index, bool start) {
  ConfDataCenter* center = DataCenter();
  if (start) {
    // Named before the start is announced: the frame's first step, taken
    // while the announcement runs, fills that frame's windows.
    center->set_round_tour_frame_index(frame_index);
    emit sig_VideoRoundTour(frame_index, start);
    if (const std::optional<QConfRunState> run_state = RoomRunState()) {
      center->set_remembered_preview_mode(
          static_cast<int32_t>(run_state->Get().preview_video_permission()));
    }
    return;
  }
  emit sig_VideoRoundTour(frame_index, start);
  center->set_round_tour_frame_index(-1);
  SendSyncState();
}

void ConfControlCenter::RoundTourNext() {
  ConfDataCenter* center = DataCenter();
  int& deferral = center->sync_deferral();
  // The windows' sends during the step are only counted.
  deferral = std::max(deferral, 0) + 1;
  ConfVideoRoundTourQueue& queue = center->round_tour_queue();
  const ConfVideoArea* area =
      center->FindVideoArea(center->round_tour_frame_index());
  for (int window = 0;; ++window) {
    // Read each round: a listener may change the settings. No more windows
    // than the tour's frame holds.
    const ConfSettingData* settings = center->settings();
    const int count = settings ? settings->round_tour.window_count : 0;
    if (window >= std::min(count, area ? area->MaxCellCount() : 0))
      break;
    ConfVideoRoundTourQueue::Entry* entry = queue.Next();
    if (!entry)
      break;
    // Copies: a listener may change the queue.
    const std::string account = entry->account;
    const uint32_t device = entry->device_id;
    int open_count = 0;
    emit sig_RoundTourNext(window, account, vv::DeviceIdentity{device},
                           open_count);
    if (open_count <= 0)
      continue;
    if (ConfVideoRoundTourQueue::Entry* shown = queue.Find(account, device))
      shown->open_count += open_count;
  }
  const int held = deferral;
  deferral = 0;
  if (held >= 2)
    SendSyncState();
}

void ConfControlCenter::OnVoiceSignalLevel(
    const std::string& speaker,
    const ConfAudioWrapper::Levels& levels) {
  ConfDataCenter* center = DataCenter();
  for (const auto& [account, level] : levels) {
    if (account.empty())
      continue;
    const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
    if (!attendee)
      continue;
    ConfAccountInfo* info = center->GetAccountInfo(account);
    if (!info)
      continue;
    const int shown = static_cast<int>(level);
    if (ConfAccountInfo::DeviceEntry* device =
            info->FindDevice(attendee->Get().main_video_device(), false)) {
      for (const auto& [frame, window] : device->windows) {
        VideoContainer* cell = window->view;
        if (cell && cell->GetSoundbandLevel() != shown)
          cell->SetSoundbandLevel(shown);
      }
    }
    emit sig_UpdateVoiceSignalLevel(account, level);
  }

  const ConfSettingData* settings = center->settings();
  const int wanted = settings ? settings->audio.stimulation.window_index : 0;
  if (wanted <= 0 || speaker.empty())
    return;
  // While synchronised, only the syncer moves videos.
  if (LayoutSyncSession* sync = LayoutSync(); sync && sync->another_syncs())
    return;
  const std::optional<QConfAttendee> attendee = center->FindAttendee(speaker);
  ConfAccountInfo* info = attendee ? center->GetAccountInfo(speaker) : nullptr;
  if (!info)
    return;
  const uint32_t main = attendee->Get().main_video_device();
  const int frame = center->voice_stimulation_frame_index();
  ConfAccountInfo::WindowEntry* window =
      info->FindDeviceWindow(main, frame, true);
  ConfVideoArea* area = window ? center->FindVideoArea(frame) : nullptr;
  if (!area)
    return;
  auto* cell = static_cast<ConfVideoWindowContainer*>(window->view);
  if (!cell) {
    cell = area->AcquireVideoWindow();
    if (!cell)
      return;
    StartVideoInCell(speaker, main, cell);
    window->kind = ConfVideoWindowContainer::kOriginAutomatic;
    window->view = cell;
    emit sig_OpenVideoDevice(speaker, vv::DeviceIdentity{main}, frame);
  }
  Container* root = area->root_container();
  const int place = wanted - 1;
  if (root->layout_type() == kTwoPlaceLayoutType && place > 1)
    return;
  // No more cells than the layout takes, whatever the settings ask.
  if (place >= area->MaxCellCount())
    return;
  while (root->child_count() < wanted)
    area->CreateVideoWindowContainer(true);
  root->MoveChildren({{cell, place}});
}

}  // namespace conf
