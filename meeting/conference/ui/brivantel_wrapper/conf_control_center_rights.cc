// The control center's speaking, rights and room-attribute operations: own
// applications, grants to other accounts, the room attributes, the checks
// windows make before they offer an action, and renaming the own user.
// Requests go to the business module; the server's answers come back
// through the business wrapper, so only immediate refusals show here.
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"

namespace conf {

namespace {

// The own record's state against the asked one: 0 when nothing is to be
// done, else the business call's code.
template <typename Call>
int ApplyUnlessAlready(bool in_state, bool apply, Call call) {
  if (in_state == apply)
    return common::OK;
  Business* business = EngineBusiness();
  return business ? call(business) : common::FAILED;
}

// The same for another account's state; -2000 for an account that is not
// in the room.
template <typename State, typename Call>
int AuthorizeUnlessAlready(const std::string& account,
                           bool on,
                           State in_state,
                           Call call) {
  const std::optional<QConfAttendee> attendee =
      DataCenter()->FindAttendee(account);
  if (!attendee)
    return common::FAILED;
  if (in_state(*attendee) == on)
    return common::OK;
  Business* business = EngineBusiness();
  return business ? call(business) : common::FAILED;
}

// A room attribute of `kind` to `value` unless the run state shows it.
template <typename Current>
int SetRoomAttributeUnlessAlready(int32_t kind,
                                  int32_t value,
                                  Current current) {
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (!run_state)
    return common::FAILED;
  if (current(*run_state) == value)
    return common::OK;
  Business* business = EngineBusiness();
  return business ? business->SetRoomAttribute(kind, value) : common::FAILED;
}

// The run-state bit that shows each room attribute kind; kind 7, the
// preview mode, is a field of its own.
constexpr uint32_t kRoomSwitchBits[] = {
    kRunStateLocked,       kRunStateFreeSpeech,
    kRunStateTextDisabled, kRunStateRecordDisabled,
    kRunStateScreenLocked, kRunStateSpeechDisabled,
    kRunStateAllMuted,     0,
    kRunStateLiveDisabled, kRunStateForceSync};

// A room attribute that is a switch of the run state's flags.
int SetRoomSwitch(int32_t kind, bool on) {
  return SetRoomAttributeUnlessAlready(
      kind, on ? 1 : 0, [kind](const QConfRunState& run_state) {
        return run_state.HasMode(kRoomSwitchBits[kind]) ? 1 : 0;
      });
}

QString RightsText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// The room-attribute texts of one kind: failure and notice, each for the
// value set and clear.
struct RoomAttributeTexts {
  const char* failure_set;
  const char* failure_clear;
  const char* notice_set;
  const char* notice_clear;
};

// Kinds 0 to 9; kind 7 (the preview mode) has texts of its own.
constexpr RoomAttributeTexts kRoomAttributeTexts[] = {
    {QT_TRANSLATE_NOOP("QObject", "Lock conference failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "Unlocked conference failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room is locked."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room unlocked.")},
    {QT_TRANSLATE_NOOP(
         "QObject",
         "Set conference management mode failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP(
         "QObject",
         "Set conference management mode failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "The current conference room is set as free speech mode "
                       "by the administrator."),
     QT_TRANSLATE_NOOP("QObject",
                       "The current conference room is set as management "
                       "speech mode by the administrator.")},
    {QT_TRANSLATE_NOOP("QObject",
                       "Prohibit text message failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "Allow text message failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "Current conference room prohibit text message."),
     QT_TRANSLATE_NOOP("QObject",
                       "Current conference room allow text message.")},
    {QT_TRANSLATE_NOOP("QObject", "Prohibit record failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Allow record failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room prohibit record."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room allow record.")},
    {QT_TRANSLATE_NOOP("QObject", "Lock screen failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Unlock screen failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room lock screen."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room unlock screen.")},
    {QT_TRANSLATE_NOOP("QObject", "Prohibit speech failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Allow speech failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room prohibit speech."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room allow speech.")},
    {QT_TRANSLATE_NOOP("QObject",
                       "Set conference all mute failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "Set conference unmute failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room mute."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room unmute.")},
    {nullptr, nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("QObject", "Prohibit live failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Allow live failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject", "Current conference room prohibit live."),
     QT_TRANSLATE_NOOP("QObject", "Current conference room allow live.")},
    {QT_TRANSLATE_NOOP(
         "QObject",
         "Force meeting synchronization failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP(
         "QObject",
         "Cancel force meeting synchronization failure! %1(Error code %2)"),
     QT_TRANSLATE_NOOP("QObject",
                       "Current conference room force meeting "
                       "synchronization."),
     QT_TRANSLATE_NOOP("QObject",
                       "Current conference room canel force meeting "
                       "synchronization.")},
};

constexpr int32_t kPreviewVideoKind = 7;
constexpr int kRoomAttributeToastMs = 3000;
constexpr int kShareOwnerToastMs = 5000;

QString RoomAttributeText(int32_t error, int32_t kind, int32_t value) {
  if (kind < 0 || kind > 9)
    return QString();
  if (kind == kPreviewVideoKind) {
    if (error != 0)
      return ErrorCodeText("Set preview video failure! %1(Error code %2)",
                           error);
    switch (value) {
      case 0:
        return RightsText("Current conference room allow preview all video.");
      case 1:
        return RightsText(
            "Current conference room allow preview speaker video.");
      case 2:
        return RightsText(
            "Current conference room allow preview administrator video.");
      default:
        return QString();
    }
  }
  const RoomAttributeTexts& texts = kRoomAttributeTexts[kind];
  if (error != 0)
    return ErrorCodeText(value ? texts.failure_set : texts.failure_clear,
                         error);
  return RightsText(value ? texts.notice_set : texts.notice_clear);
}

// An own application for the right whose flags are `mask`.
int ApplyOwnRight(uint32_t mask, bool apply, int32_t (Business::*call)(bool)) {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool in_state = own && HasFlag(*own, mask);
  return ApplyUnlessAlready(in_state, apply, [&](Business* business) {
    return (business->*call)(apply);
  });
}

// A grant of the right whose flag is `mask` to another account.
int AuthorizeRight(const std::string& account,
                   bool on,
                   uint32_t mask,
                   int32_t (Business::*call)(const std::string&, bool)) {
  return AuthorizeUnlessAlready(
      account, on, [mask](const QConfAttendee& a) { return HasFlag(a, mask); },
      [&](Business* business) { return (business->*call)(account, on); });
}

}  // namespace

int ConfControlCenter::ApplySpeak(bool apply) {
  return ApplyOwnRight(kAttendeeApplyingSpeak | kAttendeeSpeaking, apply,
                       &Business::ApplySpeak);
}

int ConfControlCenter::ApplyKeynoteSpeaker(bool apply) {
  return ApplyOwnRight(
      kAttendeeApplyingKeynoteSpeaker | kAttendeeKeynoteSpeaker, apply,
      &Business::ApplyKeynoteSpeaker);
}

int ConfControlCenter::ApplyDataOperation(bool apply) {
  return ApplyOwnRight(kAttendeeApplyingDataOperation | kAttendeeDataOperation,
                       apply, &Business::ApplyDataOperation);
}

int ConfControlCenter::ApplySync(bool apply) {
  LayoutSyncSession* sync = LayoutSync();
  return sync ? sync->Apply(apply) : common::FAILED;
}

int ConfControlCenter::ApplyTempAdministrator(bool apply) {
  const std::optional<QConfAttendee> own = SelfAttendee();
  if (!own)
    return common::FAILED;
  const bool in_state = own->Get().role() == kTempAdministratorRole;
  return ApplyUnlessAlready(in_state, apply, [apply](Business* business) {
    return business->RequestFlag6(apply);
  });
}

int ConfControlCenter::ApplyTempAdministratorWithPassword(
    const std::string& password) {
  Business* business = EngineBusiness();
  if (!business)
    return common::FAILED;
  // Kept for the return from a discussion group, where the main venue is
  // asked again.
  DataCenter()->set_temp_administrator_code(password);
  // The business module sends only the password's digest.
  return business->ApplyTempAdministrator(password);
}

bool ConfControlCenter::ToggleApplySpeak() {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool cancel =
      own && HasFlag(*own, kAttendeeApplyingSpeak | kAttendeeSpeaking);
  if (!cancel && !DataCenter()->IsSelfSpeechUnrestricted()) {
    const std::optional<QConfRunState> run_state = RoomRunState();
    if (run_state && run_state->IsSpeechDisabled()) {
      ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                      RightsText("Current conference room prohibit speech."));
      return false;
    }
  }
  const int result = ApplySpeak(!cancel);
  if (result == common::OK)
    return true;
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      ErrorCodeText(
          cancel ? QT_TRANSLATE_NOOP("QObject",
                                     "Cancel speak failure! %1(Error code %2)")
                 : QT_TRANSLATE_NOOP("QObject",
                                     "Apply speak failure! %1(Error code %2)"),
          result));
  return false;
}

bool ConfControlCenter::ToggleApplyKeynoteSpeaker() {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool cancel = own && HasFlag(*own, kAttendeeApplyingKeynoteSpeaker |
                                               kAttendeeKeynoteSpeaker);
  const int result = ApplyKeynoteSpeaker(!cancel);
  if (result == common::OK)
    return true;
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      ErrorCodeText(
          cancel ? QT_TRANSLATE_NOOP("QObject",
                                     "Cancel keynote speaker operate failure! "
                                     "%1(Error code %2)")
                 : QT_TRANSLATE_NOOP("QObject",
                                     "Apply keynote speaker operate failure! "
                                     "%1(Error code %2)"),
          result));
  return false;
}

int ConfControlCenter::AuthorizeSpeak(const std::string& account, bool on) {
  return AuthorizeRight(account, on, kAttendeeSpeaking,
                        &Business::AuthorizeSpeak);
}

int ConfControlCenter::AuthorizeDataOperation(const std::string& account,
                                              bool on) {
  return AuthorizeRight(account, on, kAttendeeDataOperation,
                        &Business::AuthorizeDataOperation);
}

int ConfControlCenter::AuthorizeSync(const std::string& account, bool on) {
  LayoutSyncSession* sync = LayoutSync();
  return sync ? sync->Authorize(account, on) : common::FAILED;
}

int ConfControlCenter::AuthorizeKeynoteSpeaker(const std::string& account,
                                               bool on) {
  // The speaking right is a right of its own: withdrawing the keynote role
  // leaves it as it is, so that the host need not grant it again.
  return AuthorizeRight(account, on, kAttendeeKeynoteSpeaker,
                        &Business::AuthorizeKeynoteSpeaker);
}

int ConfControlCenter::SetTempAdministrator(const std::string& account,
                                            bool on) {
  return AuthorizeUnlessAlready(
      account, on,
      [](const QConfAttendee& a) {
        return a.Get().role() == kTempAdministratorRole;
      },
      [&](Business* business) {
        return business->SetTempAdministrator(account, on);
      });
}

int ConfControlCenter::AuthorizeScreenShare(const std::string& account,
                                            bool on) {
  return AuthorizeRight(account, on, kAttendeeScreenSharing,
                        &Business::AuthorizeScreenShare);
}

int ConfControlCenter::MuteAccountSpeaker(const std::string& account,
                                          bool mute) {
  return AuthorizeUnlessAlready(
      account, mute,
      [](const QConfAttendee& a) { return HasFlag(a, kAttendeeSpeakerMuted); },
      [&](Business* business) {
        return business->MuteAccount(account, /*microphone=*/false, mute);
      });
}

int ConfControlCenter::MuteAccountMicrophone(const std::string& account,
                                             bool mute) {
  return AuthorizeUnlessAlready(
      account, mute,
      [](const QConfAttendee& a) {
        return HasFlag(a, kAttendeeMicrophoneMuted);
      },
      [&](Business* business) {
        return business->MuteAccount(account, /*microphone=*/true, mute);
      });
}

int ConfControlCenter::LockRoom(bool lock) {
  return SetRoomSwitch(0, lock);
}

int ConfControlCenter::SetFreeSpeechMode(bool free) {
  return SetRoomSwitch(1, free);
}

int ConfControlCenter::SetRoomAllowTextMessage(bool allow) {
  return SetRoomSwitch(2, !allow);
}

int ConfControlCenter::SetRoomAllowRecord(bool allow) {
  return SetRoomSwitch(3, !allow);
}

int ConfControlCenter::LockScreen(bool lock) {
  return SetRoomSwitch(4, lock);
}

int ConfControlCenter::SetRoomAllowSpeech(bool allow) {
  return SetRoomSwitch(5, !allow);
}

int ConfControlCenter::SetRoomAllMute(bool mute) {
  return SetRoomSwitch(6, mute);
}

int ConfControlCenter::SetPreviewVideoMode(int mode) {
  return SetRoomAttributeUnlessAlready(
      kPreviewVideoKind, mode, [](const QConfRunState& r) {
        return static_cast<int32_t>(r.Get().preview_video_permission());
      });
}

int ConfControlCenter::SetRoomAllowLive(bool allow) {
  return SetRoomSwitch(8, !allow);
}

int ConfControlCenter::SetForcedSync(bool on) {
  LayoutSyncSession* sync = LayoutSync();
  return sync ? sync->SetForced(on) : common::FAILED;
}

void ConfControlCenter::UpdateDataOperation() {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool enable =
      IsDataOperationAllowed() || (own && own->Get().role() == kObserverRole);
  emit sig_DataOpChanged(enable);
}

bool ConfControlCenter::CheckDataOperation() {
  if (MayOperateData())
    return true;
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  RightsText("No data operation permission."));
  return false;
}

bool ConfControlCenter::CheckRoomAllMute() {
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (run_state && run_state->IsAllMuted() &&
      !DataCenter()->IsSelfSpeechUnrestricted()) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Warning"),
        RightsText("The current conference room has all the mute!"));
    return false;
  }
  return true;
}

bool ConfControlCenter::IsRoundTourUnblocked() {
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  if (options && options->Get().ignore_layout_sync())
    return true;
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (!run_state || !run_state->IsKeynoteMode())
    return true;
  Base* base = EngineBase();
  if (base &&
      DataCenter()->IsSelfAccount(base->GetConfSyncState().Get().syncer()))
    return true;
  if (run_state->IsForceSync())
    return false;
  return DataCenter()->whiteboard_editable();
}

void ConfControlCenter::CheckRoundTourWithSpeakers() {
  if (DataCenter()->round_tour_queue().Count() == 0 || IsRoundTourUnblocked())
    return;
  VideoRoundTour(DataCenter()->round_tour_frame_index(), false);
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                  RightsText("There are speakers in the current meeting room. "
                             "The system automatically turns off your video "
                             "tour."));
}

bool ConfControlCenter::IsSpeechManaged() {
  if (!DataCenter()->IsSelfSpeechUnrestricted())
    return false;
  const std::optional<QConfRunState> run_state = RoomRunState();
  return run_state && !run_state->IsFreeSpeech();
}

void ConfControlCenter::ConfirmShareOwnerUIChange(
    bool from_recording_settings) {
  const std::optional<QConfRunState> run_state = RoomRunState();
  SSProvider* provider = EngineSSProvider();
  const bool own_share =
      run_state && run_state->IsScreenSharing() &&
      DataCenter()->IsSelfAccount(run_state->Get().screen_share_oper()) &&
      provider && provider->IsShareScreen();
  if (!from_recording_settings && own_share) {
    ShowToast(RightsText("This setting will affect whether to share its own "
                         "program interface in the current screen sharing."),
              nullptr, kShareOwnerToastMs);
    return;
  }
  if (!recording_)
    return;
  if (recording_->IsRunning(RecordingSession::Output::kScreen)) {
    ShowToast(RightsText("This setting will affect whether to record its own "
                         "program interface in the current screen recording."),
              nullptr, kShareOwnerToastMs);
  } else if (recording_->IsRunning(RecordingSession::Output::kScreenLive)) {
    ShowToast(RightsText("This setting will affect whether or not to broadcast "
                         "its own program interface in the current live "
                         "screen."),
              nullptr, kShareOwnerToastMs);
  }
}

void ConfControlCenter::PromptRoomAttributeResult(int error,
                                                  int kind,
                                                  int value) {
  const QString text = RoomAttributeText(error, kind, value);
  if (!text.isEmpty())
    ShowToast(text, nullptr, kRoomAttributeToastMs);
}

int ConfControlCenter::ChangeNickname(const std::string& new_name) {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const std::string old_name = own ? own->Get().name() : std::string();
  if (own && old_name == new_name)
    return common::OK;
  Business* business = EngineBusiness();
  if (!business)
    return common::FAILED;
  const int result = business->ModifyNickname(new_name);
  if (result != common::OK)
    return result;
  emit sig_UpdateNickname(old_name, new_name);
  Video* video = EngineVideo();
  if (!own || !video)
    return common::OK;
  std::vector<LocalVideoDevice> devices;
  video->GetLocalVideoDevices(&devices);
  for (const LocalVideoDevice& device : devices) {
    for (const VideoDeviceState& state : own->Get().video_devices()) {
      // Show names the user chose stay as they are.
      if (state.device_id() != device.id || state.showtext() != old_name)
        continue;
      if (business->SetVideoDeviceShowText(device.id, new_name) == common::OK)
        emit sig_ChangeVideoShowName(vv::DeviceIdentity{device.id}, new_name);
    }
  }
  return common::OK;
}

}  // namespace conf
