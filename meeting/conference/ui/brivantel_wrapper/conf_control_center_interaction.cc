// The control center's interaction windows, discussion groups, speaker
// seats, the auxiliary server session and the hot-key actions.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {
namespace {

constexpr int kFailed = -2000;

// The room shows a screen share: the primary frame's layout keys then
// leave the layout alone. No run state counts as no share.
bool RoomSharesScreen() {
  const std::optional<QConfRunState> run_state = RoomRunState();
  return run_state && run_state->IsScreenSharing();
}

}  // namespace

void ConfControlCenter::SetWindowOpener(ConfWindow window,
                                        WindowOpener opener) {
  ConfWindowRegistry::SetOpener(window, opener);
}

bool ConfControlCenter::OpenWindow(ConfWindow window) {
  const ConfWindowOpener opener = ConfWindowRegistry::FindOpener(window);
  if (!opener)
    return false;
  opener();
  return true;
}

void ConfControlCenter::ShowVoteDialog() {
  OpenWindow(ConfWindow::kVote);
}

void ConfControlCenter::ShowGroupDiscussionDialog() {
  ConfDataCenter* data_center = DataCenter();
  ConfMainframeHost* frame = data_center->FindPrimaryMainframe();
  if (auto show = ConfWindowRegistry::Get<ConfWindow::kGroupDiscussion>())
    show(frame ? frame->window() : nullptr);
}

void ConfControlCenter::SetSubtitleWindowHooks(SubtitleUpdater update,
                                               SubtitleCloser close) {
  ConfWindowRegistry::Set<ConfWindow::kSubtitleWindow>(update);
  ConfWindowRegistry::Set<ConfWindow::kSubtitleWindowClose>(close);
}

void ConfControlCenter::UpdateSubtitleWindow(const QConfSubtitle& subtitle) {
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  if (options && options->Get().disable_subtitles())
    return;
  if (auto update = ConfWindowRegistry::Get<ConfWindow::kSubtitleWindow>())
    update(subtitle);
}

void ConfControlCenter::CloseSubtitleWindow() {
  if (auto close = ConfWindowRegistry::Get<ConfWindow::kSubtitleWindowClose>())
    close();
}

int ConfControlCenter::MoveAccountToGroup(const std::string& account,
                                          uint32_t group_id) {
  Business* business = EngineBusiness();
  if (!business)
    return kFailed;
  const int result = business->MoveAttendeesToGroups({{account, group_id}});
  if (result == 0 && DataCenter()->IsSelfAccount(account))
    DataCenter()->set_own_move_requested(true);
  return result;
}

void ConfControlCenter::PrepareJoinGroupDiscussion(uint32_t group_id) {
  ConfDataCenter* data_center = DataCenter();
  // The user takes the own name and video along; the main venue's
  // temporary administrator right waits for the return there.
  if (const std::optional<QConfAttendee> own = SelfAttendee()) {
    data_center->carried_own_state() = ConfDataCenter::CarriedOwnState{
        own->Get().name(), !own->Get().video_closed()};
    if (data_center->IsCurrentRoom()) {
      data_center->set_venue_temp_administrator(own->Get().role() ==
                                                kTempAdministratorRole);
    }
  }
  data_center->set_switching_room(true);
  ExitConference(false);
  emit sig_PrepareJoinGroupDiscussion(group_id);
  data_center->ResetConferenceState();
}

void ConfControlCenter::EnterGroupDiscussion() {
  emit sig_EnterGroupDiscussion();
  DataCenter()->set_switching_room(false);
}

void ConfControlCenter::AddApplySpeakerToSeat(bool add) {
  ConfSettingData* settings = DataCenter()->settings();
  if (!settings || settings->speak_seats.auto_add_apply_speakers == add)
    return;
  settings->speak_seats.auto_add_apply_speakers = add;
  settings->Save();
  emit sig_AddApplySpeakerToSeat(add);
}

void ConfControlCenter::AcquireAuxiliarySession() {
  ++DataCenter()->auxiliary_session_users();
  if (Base* base = EngineBase())
    base->SetAuxiliarySessionWanted(true);
}

void ConfControlCenter::ReleaseAuxiliarySession() {
  int32_t& users = DataCenter()->auxiliary_session_users();
  if (users >= 1)
    --users;
  if (users > 0)
    return;
  if (Base* base = EngineBase())
    base->SetAuxiliarySessionWanted(false);
}

void ConfControlCenter::OpenHotKey(bool open) {
  ConfSettingData* settings = DataCenter()->settings();
  if (!settings || settings->hot_keys.open() == open)
    return;
  settings->hot_keys.set_open(open);
  settings->Save();
  emit sig_OpenHotKey(open);
}

void ConfControlCenter::SetHotKey(HotkeyType type,
                                  HotkeyState state,
                                  QKeySequence key) {
  emit sig_SetHotKey(type, state, key);
}

void ConfControlCenter::ExecuteHotKey(HotkeyType type) {
  ConfDataCenter* data_center = DataCenter();
  const ConfSettingData* settings = data_center->settings();
  if (!settings || !settings->hot_keys.open())
    return;
  switch (type) {
    case HOTKEY_APPLY_SPEAK:
      ToggleApplySpeak();
      return;
    case HOTKEY_APPLY_KEYNOTE:
      ToggleApplyKeynoteSpeaker();
      return;
    case HOTKEY_LOCAL_MUTE:
      ToggleMicrophone();
      return;
    case HOTKEY_SHARE_VIDEO:
      ToggleShareVideo();
      return;
    case HOTKEY_SCREEN_SHARE:
      emit sig_ScreenShare();
      return;
    case HOTKEY_RECORD:
      ToggleConfRecord();
      return;
    case HOTKEY_VIDEO_TOUR:
      ToggleVideoRoundTour();
      return;
    case HOTKEY_SWITCH_VIDEO_SCREEN:
      if (!RoomSharesScreen()) {
        ChangeLayout(
            0, static_cast<PvConferenceLayout>(
                   data_center->screen_tables().GetFirstFrameVideoLayout()));
      }
      return;
    case HOTKEY_SWITCH_WHITEBOARD:
    case HOTKEY_SWITCH_MEDIA_PLAYER:
    case HOTKEY_SWITCH_FILE_SHARE:
      // The three keys show the whiteboard, the media player and the file
      // share, in the order of the data modules.
      if (!RoomSharesScreen()) {
        SetCurrentModule(0, static_cast<PvConferenceDataModule>(
                                PV_DATA_MODULE_WHITEBOARD +
                                (type - HOTKEY_SWITCH_WHITEBOARD)));
      }
      return;
    case HOTKEY_SWITCH_VIDEO_LAYOUT:
      if (!RoomSharesScreen())
        ApplyStoredVideoLayout();
      return;
    case HOTKEY_SWITCH_FULLSCREEN:
      emit sig_FullScreen();
      return;
    case HOTKEY_SWITCH_MAIN_VIDEO:
      SwitchToNextMainVideo();
      return;
  }
}

void ConfControlCenter::SetPrimaryFrameFullScreen(bool full) {
  DataCenter()->SetPrimaryFrameFullScreen(full);
}

}  // namespace conf
