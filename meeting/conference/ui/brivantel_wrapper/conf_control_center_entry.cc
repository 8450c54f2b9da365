// The control center's entry into a room and its exit.
#include <optional>
#include <string>

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_module_choices.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {
namespace {

// The bounds of the entry record's texts, in bytes without the end mark.
constexpr size_t kAddressBytes = 1023;
constexpr size_t kTokenBytes = 31;
constexpr size_t kPasswordBytes = 63;
constexpr size_t kAccountBytes = 127;
constexpr size_t kNicknameBytes = 127;
constexpr size_t kLanguageBytes = 63;
constexpr size_t kVersionBytes = 127;

constexpr int32_t kRoleListener = 1;
constexpr int32_t kRoleSilent = 6;
constexpr int32_t kRoleTempAdministrator = 2;

constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;
constexpr uint32_t kSpeakerMutedFlag = 1u << 18;

// At most `max_bytes` of `text`, never ending inside a UTF-8 character:
// the conference messages refuse texts that are not UTF-8.
std::string CutOnCharacter(const std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes)
    return text;
  size_t end = max_bytes;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

void LayOutPrimaryFrame(ConfControlCenter* cc,
                        const ConfSettingData::General& general,
                        bool all_modules_disabled,
                        bool text_disabled) {
  int32_t panel = general.function_panel_module.value;
  if (panel == FUNCTION_PANEL_TEXT_MESSAGE && text_disabled)
    panel = FUNCTION_PANEL_PARTICIPANTS;
  cc->SwitchFunctionPanelModule(0, static_cast<FunctionPanelModule>(panel));
  if (all_modules_disabled) {
    cc->FoldRightPanel(0, general.fold_right_panel.value);
    cc->ChangeLayout(
        0, static_cast<PvConferenceLayout>(general.video_layout.value[0]));
    return;
  }
  cc->FoldLeftPanel(0, general.fold_video_container.value);
  cc->FoldRightPanel(0, general.fold_right_panel.value);
  cc->SetCurrentModule(
      0, static_cast<PvConferenceDataModule>(general.data_module.value[0]));
  cc->ChangeLayout(
      0, static_cast<PvConferenceLayout>(general.frame_layout.value[0]));
}

void ReportOwnDevices(const std::string& self, const QConfAttendee& own) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  ConfBusinessWrapper* business = data_center->business_wrapper();
  ConfAudioWrapper* audio = data_center->audio_wrapper();
  if (!business || !business->business() || !audio || !audio->voice())
    return;
  // The room learns the state of the own loudspeaker and microphone when
  // the record it holds says otherwise.
  const uint32_t flags = own.Get().flags();
  const bool speaker_muted = audio->voice()->IsSpeakerMuted();
  if (((flags & kSpeakerMutedFlag) != 0) != speaker_muted)
    business->business()->MuteAccount(self, false, speaker_muted);
  const bool microphone_muted = audio->voice()->IsMicrophoneMuted();
  if (((flags & kMicrophoneMutedFlag) != 0) != microphone_muted)
    business->business()->MuteAccount(self, true, microphone_muted);
}

void ApplyForSpeechOnEntry(ConfControlCenter* cc, const QConfAttendee& own) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const ConfSettingData* settings = data_center->settings();
  if (!settings || !settings->general.auto_apply_speak)
    return;
  if (const std::optional<QConfRunState> run_state =
          data_center->GetRunState()) {
    if (!run_state->IsFreeSpeech() || run_state->IsSpeechDisabled())
      return;
    // While a syncer leads the room only the syncer applies by itself.
    if (run_state->IsKeynoteMode()) {
      Base* engine = data_center->GetEngine();
      if (!engine || !data_center->IsSelfAccount(
                         engine->GetConfSyncState().Get().syncer()))
        return;
    }
  }
  if ((own.Get().flags() & (kAttendeeApplyingSpeak | kAttendeeSpeaking)) == 0)
    cc->ApplySpeak(true);
}

}  // namespace

EntryConfInfo ConfControlCenter::MakeEntryRecord(uint32_t room_id) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const StartupParameters& parameters = *data_center->parameters();
  EntryConfInfo info;
  info.org_id = static_cast<int64_t>(parameters.room_org_id);
  info.conference_id = static_cast<int32_t>(room_id);
  info.server_addresses = CutOnCharacter(parameters.conf_json, kAddressBytes);
  // The engine turns a plain password into its digest itself.
  info.plain_password = parameters.room_password_md5 ? 0 : 1;
  info.user_type = 0;
  info.token = CutOnCharacter(parameters.room_token, kTokenBytes);
  info.password = CutOnCharacter(parameters.room_password, kPasswordBytes);
  info.account = CutOnCharacter(parameters.account, kAccountBytes);
  // A move between the venue and a group keeps the name the user chose
  // and the own video as it was.
  const std::optional<ConfDataCenter::CarriedOwnState>& carried =
      data_center->carried_own_state();
  info.nickname = CutOnCharacter(
      carried ? carried->nickname : parameters.account_name, kNicknameBytes);
  info.role = static_cast<uint32_t>(parameters.account_role_type);
  const ConfSettingData* settings = data_center->settings();
  const bool share_video = carried
                               ? carried->video_shared
                               : settings && settings->general.auto_share_video;
  info.video_closed =
      parameters.account_role_type == kRoleListener || !share_video ? 1 : 0;
  info.use_tcp = parameters.tcp ? 1 : 0;
  info.entry_value = 0;
  info.client_language = CutOnCharacter(parameters.language, kLanguageBytes);
  // The product's version from the conference configuration: what the
  // others' monitoring windows show of this client.
  if (const ConfFolders* folders = data_center->folders()) {
    info.client_version =
        CutOnCharacter(folders->config().product_version, kVersionBytes);
  }
  return info;
}

int ConfControlCenter::EnterConferenceRoom(uint32_t room_id) {
  ConfBusinessWrapper* wrapper =
      ConfDataCenter::GetInstance(true)->business_wrapper();
  if (!wrapper || !wrapper->business())
    return -2000;
  ConfDataCenter::GetInstance(true)->set_entering_room_id(room_id);
  return wrapper->business()->EntryConference(MakeEntryRecord(room_id));
}

void ConfControlCenter::EnterConference(bool is_first_enter) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfStartupOptions> options =
      data_center->GetStartupOptions();
  DisabledDataModules disabled;
  bool text_disabled = false;
  if (options) {
    disabled.whiteboard = options->Get().disable_whiteboard();
    disabled.media_play = options->Get().disable_media_player();
    disabled.file_share = options->Get().disable_file_share();
    text_disabled = options->Get().disable_text_message();
  }
  ConfSettingData* settings = data_center->settings();
  if (is_first_enter && options && settings)
    CorrectStartupModuleChoices(disabled, &settings->general);
  emit sig_EnterConference(is_first_enter);
  if (is_first_enter && settings)
    LayOutPrimaryFrame(this, settings->general, disabled.all(), text_disabled);

  const std::string self = data_center->GetSelfAccount();
  const std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : data_center->FindAttendee(self);
  // An all-muted room mutes everyone but its privileged users at entry.
  const std::optional<QConfRunState> run_state = data_center->GetRunState();
  if (run_state && run_state->IsAllMuted() &&
      !(own && ConfDataCenter::IsSpeechUnrestricted(*own))) {
    AudioInputMute(true, false);
  }

  // What the user took along from the room left for this one.
  const std::optional<ConfDataCenter::CarriedOwnState> carried =
      data_center->carried_own_state();
  data_center->carried_own_state().reset();

  // What follows reads the own record; the engine makes it before it
  // reports an entry, so without one there is nothing to report or apply.
  if (own) {
    ReportOwnDevices(self, *own);
    const int32_t role = static_cast<int32_t>(own->Get().role());
    if (role != kRoleListener) {
      if (role != kRoleSilent)
        ApplyForSpeechOnEntry(this, *own);
      ShareVideo(carried ? carried->video_shared
                         : settings && settings->general.auto_share_video);
    }
    // Back in the main venue the user asks for the temporary administrator
    // right held there before, with the code that gained it; the room
    // judges whether it still grants it.
    if (carried && data_center->IsCurrentRoom()) {
      const std::string& code = data_center->temp_administrator_code();
      if (data_center->venue_temp_administrator() && !code.empty() &&
          role != kRoleTempAdministrator) {
        ApplyTempAdministratorWithPassword(code);
      }
      data_center->set_venue_temp_administrator(false);
    }
  }
  data_center->SetConferenceEntered(true);
  data_center->set_first_enter(false);
}

void ConfControlCenter::ExitConference(bool emit_exit) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  // The own screen share and the viewing of another's share stop first.
  if (IsOwnScreenShareArranged())
    ScreenShare(false);
  if (const std::string sharer = FirstViewedScreenSharer(); !sharer.empty())
    ScreenShareView(sharer, false);
  if (recording_ && recording_->record()) {
    recording_->StopAllRecords();
    recording_->StopAllLive();
    emit sig_LiveState(false);
  }
  if (ConfMediaPlayerWrapper* wrapper = data_center->media_player_wrapper();
      wrapper && wrapper->media_player()) {
    wrapper->media_player()->Close();
  }
  if (data_center->round_tour_queue().Count() > 0)
    VideoRoundTour(data_center->round_tour_frame_index(), false);
  if (auto close_more_video_settings =
          ConfWindowRegistry::Get<ConfWindow::kMoreVideoSettingClose>())
    close_more_video_settings();
  data_center->CloseSecondaryMainframes();
  if (ConfBusinessWrapper* wrapper = data_center->business_wrapper();
      wrapper && wrapper->business()) {
    wrapper->business()->ExitConference(0);
  }
  emit sig_SaveConfig();
  if (ConfSettingData* settings = data_center->settings())
    settings->Save();
  if (emit_exit)
    emit sig_ExitConference();
}

void ConfControlCenter::CheckNeedJoinGroupDiscussion(bool is_first_enter,
                                                     bool is_from_admin) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfRunState> run_state = data_center->GetRunState();
  if (!run_state)
    return;
  const uint32_t own_group = data_center->vote_group_records().GetOwnGroupId();
  const uint32_t current = run_state->Get().value1();
  if (own_group == 0 || own_group == current)
    return;
  emit sig_CheckNeedJoinGroupDiscussion(current, own_group, is_first_enter,
                                        is_from_admin);
}

}  // namespace conf
