// The primary frame's reactions to the conference's business events: the
// entry's result, the room's run-state changes, administrators' mutes,
// recording and rights answers, votes and groups. Only the primary frame
// is a business observer, so each reaction happens once per process.
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>

#include "base/bind.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/common/subtitle.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

constexpr int kToastMs = 3000;

// Kick-out reasons of the room.
constexpr int32_t kKickedByAdministrator = 0;
constexpr int32_t kAboutToQuit = 1;
constexpr int32_t kMeetingEnded = 2;
constexpr int32_t kKickedOutAll = 3;
constexpr int32_t kOnlyDefaultParticipants = 4;
// A kick-out notice brings a reason but no error code, so this fixed one fills the error text for
// kAboutToQuit.
constexpr int32_t kAboutToQuitCode = -10724;

// Room operations.
constexpr int32_t kOperationKickout = 0;
constexpr int32_t kOperationEndRoom = 2;
constexpr int32_t kOperationClearance = 3;

// Entry failures that end the conference, and those that send a client
// entering a group room back to the main venue.
bool IsFatalEntryFailure(int32_t result, bool group) {
  switch (result) {
    case -2044:
    case -2038:
    case -2021:
    case -2020:
    case -2019:
    case -2004:
      return true;
    // For a group room these two codes are no end of the conference, as SendsBackToTheVenue lists
    // them too. So -2013 closes the frame when it answers the startup room's entry, and leads back
    // to the venue when it answers a group's.
    case -2013:
    case -2012:
      return !group;
    default:
      return false;
  }
}

bool SendsBackToTheVenue(int32_t result) {
  return result == -2605 || result == -2013 || result == -2012 ||
         result == -2005;
}

// The format is an untranslated source text with %1 for the error's description and %2 for its
// code, like the ones all callers here pass.
void ShowErrorPrompt(const char* format, int32_t code) {
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  ErrorCodeText(format, code));
}

void ShowInformation(const QString& text) {
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"), text);
}

// The room's vote session; null while the engine does not exist.
VoteSession* RoomVotes() {
  ConferenceSession* session =
      ConfDataCenter::GetInstance(true)->conference_session();
  return session ? session->votes() : nullptr;
}

// The vote's prompts close unless the own account has voted already.
void CloseVotePromptsUnlessVoted(uint64_t vote_id) {
  // A missing session counts as not voted. CloseAll takes no vote id: it closes the open message
  // prompts whatever they are about, which is why an account that has voted is spared it.
  VoteSession* votes = RoomVotes();
  if (!votes || !votes->HasOwnAnswer(vote_id))
    MessagePromptWidget::CloseAll();
}

// A refused grant or withdrawal of another attendee's right.
void ShowGrantFailure(int32_t result,
                      bool grant,
                      const char* grant_failure,
                      const char* withdrawal_failure) {
  // Success stays silent, and the flag picks which of the two source texts goes with the refusal.
  if (result != 0)
    ShowErrorPrompt(grant ? grant_failure : withdrawal_failure, result);
}

// The room-level server recording's answer: its failure or its notice.
void ShowServerRecordToast(int32_t result, bool start) {
  QString text;
  if (result != 0) {
    text = ErrorCodeText(
        start ? QT_TRANSLATE_NOOP(
                    "QObject",
                    "Start server recording failure! %1(Error code %2)")
              : QT_TRANSLATE_NOOP(
                    "QObject",
                    "Stop server recording failure! %1(Error code %2)"),
        result);
  } else {
    text = start ? QObject::tr("Start server recording.")
                 : QObject::tr("Stop server recording.");
  }
  ShowToast(text, nullptr, kToastMs);
}

}  // namespace

void ConfMainframe::OnEnterConference(int32_t result) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // During a room switch the result is not handled here, so neither the venue fallback nor the
  // failure box interferes with the switch. The state of the new room is then taken over by
  // OnConferenceEntered.
  if (!is_primary() || center->switching_room())
    return;
  ConfControlCenter* cc = center->control_center();
  if (result == 0) {
    // Prompts from before the entry no longer apply. This comes before the checks below, which may
    // open new ones that must stay.
    MessagePromptWidget::CloseAll();
    if (LayoutSyncSession* sync = session_ ? session_->layout_sync() : nullptr;
        sync && cc) {
      // The syncer sends its own layout out again after its entry, and a client that follows
      // another syncer takes the layout the session holds. With no sync running neither happens.
      if (sync->is_own_syncer())
        cc->SendSyncState();
      else if (sync->another_syncs())
        cc->ApplySyncState(sync->layout());
    }
    if (center->IsCurrentRoom() && cc)
      cc->CheckNeedJoinGroupDiscussion(true, false);
    RefreshSubtitle();
    CheckEndConferenceCountDown();
    CheckVoting();
    return;
  }
  // A failed entry has no run state to tell the room by: the room asked
  // for names it.
  const uint32_t entering = center->entering_room_id();
  // An id of 0 means that no room is known, and it is treated like the startup room, so its
  // failure can end the conference.
  const bool group = entering != 0 && !center->IsStartupRoomId(entering);
  // Tested ahead of the fatal codes: a group that cannot be entered costs the client the group,
  // not the conference.
  if (group && SendsBackToTheVenue(result)) {
    if (cc)
      cc->PrepareJoinGroupDiscussion(center->GetStartupRoomId());
    return;
  }
  if (IsFatalEntryFailure(result, group)) {
    // The signal is queued, so the blocking error box opens after this notification has returned.
    emit sig_ShowEntryFailure(ErrorCodeText(
        QT_TRANSLATE_NOOP("QObject",
                          "Enter the meeting failed! %1(Error code %2)"),
        result));
    return;
  }
  // This code is a wait and no end: the frame stays open and only tells the user. The next result
  // comes through this method again, and on success the CloseAll above takes the prompt away.
  if (!group && result == -2043) {
    ShowInformation(QObject::tr(
        "The meeting has been locked, waiting for administrator approval."));
  }
}

// The steps keep their order: the user reads the error first, then the leaving mark is set, and
// the close that follows finds it and asks no exit question.
void ConfMainframe::slot_ShowEntryFailure(QString text) {
  MessageBoxWidget::Critical(this, QObject::tr("Error"), text, QString(), true);
  ConfDataCenter::GetInstance(true)->SetLeavingConference(true);
  close();
}

void ConfMainframe::OnAttributeChanged(const QConfAttribute& previous,
                                       const QConfAttribute& current) {
  if (previous.Get().name() != current.Get().name())
    RefreshTitle();
}

void ConfMainframe::RefreshTitle() {
  // The window's title is set first and the title bar copies it, so the two cannot differ. The bar
  // may be absent, and then the window title alone changes.
  setWindowTitle(ConfDataCenter::GetInstance(true)->GetRoomTitle());
  if (title_bar_)
    title_bar_->SetTitle(windowTitle());
}

// Compares the mode bits of the two states and acts on those that changed. The order counts,
// because two returns on the way skip what follows: one for privileged users at an all-mute, one
// during a room switch.
void ConfMainframe::OnRunStateChanged(const QConfRunState& previous,
                                      const QConfRunState& current) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  const uint32_t before = previous.Get().mode_flags();
  const uint32_t after = current.Get().mode_flags();
  // XOR leaves the bits that differ. From 0101 to 0110 it gives 0011: the lowest bit changed and
  // is now off, the second changed and is now on, so switched_on holds for the second alone.
  auto changed = [&](uint32_t bit) { return ((before ^ after) & bit) != 0; };
  auto switched_on = [&](uint32_t bit) {
    return changed(bit) && (after & bit) != 0;
  };
  if (changed(kRunStateKeynoteMode))
    cc->UpdateDataOperation();
  if (changed(kRunStateFreeSpeech)) {
    RefreshTitle();
    cc->UpdateDataOperation();
  }
  const bool unrestricted = center->IsSelfSpeechUnrestricted();
  // Only the ban acts here. Lifting it does not turn speaking on again by itself.
  if (switched_on(kRunStateSpeechDisabled) && !unrestricted)
    cc->ApplySpeak(false);
  if (changed(kRunStateAllMuted)) {
    // An all-mute leaves the room's privileged users alone, and the rest
    // of this change with them.
    if (switched_on(kRunStateAllMuted) && unrestricted)
      return;
    // The early return above covers switching the all-mute on. When it is lifted this runs for
    // privileged users as well, with false for the mute.
    cc->AudioInputMute((after & kRunStateAllMuted) != 0, false);
  }
  // A forbidden recording or live broadcast stops through the recording
  // operations, which come with the recording windows; until then none
  // runs.
  if (center->switching_room())
    return;
  // Another participant's share reaches the viewer through the room's share
  // notices (the control bar's); only without a viewer is it announced here.
  if (IsWindowAvailable(ConfWindow::kScreenShareViewer))
    return;
  const std::string& sharer = current.Get().screen_share_oper();
  const bool sharing = (after & kRunStateScreenSharing) != 0;
  // Two events are announced: a share that starts, and one that passes to another account while
  // the bit stays set. If A shares and B takes over, the bits are equal and the changed account
  // alone brings the notice. Other changes during a running share stay silent.
  if (sharing && !center->IsSelfAccount(sharer) &&
      (switched_on(kRunStateScreenSharing) ||
       sharer != previous.Get().screen_share_oper())) {
    ShowUnavailableNotice(kScreenSharingFunction);
  }
}

void ConfMainframe::OnConferenceDeleted(uint32_t /*conference_id*/) {
  // The dialog opens through the queued signal, after this notification has returned.
  emit sig_ShowLeaveWait(QObject::tr("The current meeting has been deleted."));
}

void ConfMainframe::OnConferenceEndTimeChanged(uint32_t /*conference_id*/,
                                               int32_t /*value*/) {
  // The notice's value is left aside: the check reads the end time from the engine's attributes,
  // the same source as at the entry.
  CheckEndConferenceCountDown();
}

void ConfMainframe::OnAuthorizeSpeakResult(int32_t result,
                                           const std::string& /*account*/,
                                           uint32_t /*old_flags*/,
                                           uint32_t /*new_flags*/,
                                           bool grant) {
  ShowGrantFailure(
      result, grant,
      QT_TRANSLATE_NOOP("QObject",
                        "Authorization speak failure! %1(Error code %2)"),
      QT_TRANSLATE_NOOP(
          "QObject", "Cancel authorization speak failure! %1(Error code %2)"));
}

void ConfMainframe::OnAuthorizeDataOperationResult(
    int32_t result,
    const std::string& /*account*/,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool grant) {
  ShowGrantFailure(
      result, grant,
      QT_TRANSLATE_NOOP(
          "QObject", "Authorization data operate failure! %1(Error code %2)"),
      QT_TRANSLATE_NOOP(
          "QObject",
          "Cancel authorization data operate failure! %1(Error code %2)"));
}

void ConfMainframe::OnApplyTempAdministratorResult(
    int32_t result,
    const std::string& /*own_account*/) {
  if (result != 0) {
    ShowErrorPrompt(
        QT_TRANSLATE_NOOP(
            "QObject", "Apply temp administrator failure! %1(Error code %2)"),
        result);
    return;
  }
  ShowInformation(QObject::tr("Apply temp administrator succsessful!"));
}

// Answers the room operations by their number. The kick-out that slot_KickoutAccount asks for ends
// here, with its success text or its refusal. Operations without a case are ignored.
void ConfMainframe::OnRoomOperationResult(int32_t result,
                                          const std::string& account,
                                          int32_t operation) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  switch (operation) {
    case kOperationKickout:
      if (result != 0) {
        ShowErrorPrompt(
            QT_TRANSLATE_NOOP("QObject",
                              "Kickout account failure! %1(Error code %2)"),
            result);
        return;
      }
      ShowInformation(QObject::tr("%1 has been successfully invited out of the "
                                  "conference room by you!")
                          .arg(DisplayNameOf(account)));
      return;
    case kOperationEndRoom:
      if (result != 0) {
        ShowErrorPrompt(
            QT_TRANSLATE_NOOP("QObject",
                              "End conference room failure! %1(Error code %2)"),
            result);
        return;
      }
      // Ending the room also takes this client out, by the same call that ConfirmExit makes after
      // the user's yes.
      if (ConfControlCenter* cc = center->control_center())
        cc->ExitConference(true);
      return;
    case kOperationClearance:
      if (result != 0) {
        ShowErrorPrompt(QT_TRANSLATE_NOOP(
                            "QObject", "Clearance failure! %1(Error code %2)"),
                        result);
        return;
      }
      ShowInformation(QObject::tr("Clearance successfully!"));
      return;
    default:
      return;
  }
}

void ConfMainframe::OnKickedOut(const std::string& /*operator_account*/,
                                const std::string& own_account,
                                int32_t reason) {
  QString text;
  switch (reason) {
    case kKickedByAdministrator:
      // This reason concerns one account, so a notice about somebody else must not close this
      // client. Reason 3 puts everybody out and enters below without the check, sharing the text.
      if (!ConfDataCenter::GetInstance(true)->IsSelfAccount(own_account))
        return;
      [[fallthrough]];
    case kKickedOutAll:
      text = QObject::tr(
          "You have been invited out of the meeting by the administrator.");
      break;
    case kAboutToQuit:
      text = ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject",
                            "About to quit the meeting! %1(Error code %2)"),
          kAboutToQuitCode);
      break;
    case kMeetingEnded:
      text = QObject::tr("The current meeting has ended.");
      break;
    case kOnlyDefaultParticipants:
      text = QObject::tr(
          "Only default participants are allowed to enter the current "
          "conference room.");
      break;
    // An unknown reason leaves the client in the room, with no dialog.
    default:
      return;
  }
  // If a leave-wait dialog is already open, slot_ShowLeaveWait drops this message and the earlier
  // reason stays on screen.
  emit sig_ShowLeaveWait(text);
}

void ConfMainframe::OnSigninStateChanged(const std::string& /*account*/,
                                         bool start,
                                         const base::Time& /*time*/) {
  // The end of a sign-in is not handled: a box that is open then stays until the user answers or
  // closes it.
  if (start)
    PromptSignin();
}

void ConfMainframe::OnSigninResult(int32_t result) {
  if (result != 0) {
    ShowErrorPrompt(
        QT_TRANSLATE_NOOP("QObject", "Sign in failure! %1(Error code %2)"),
        result);
    return;
  }
  ShowInformation(QObject::tr("Sign in successful!"));
}

void ConfMainframe::OnStartServerRecordResult(int32_t result, bool room) {
  // Answers that do not concern the room's recording are passed over here.
  if (room)
    ShowServerRecordToast(result, true);
}

void ConfMainframe::OnStopServerRecordResult(int32_t result, bool room) {
  if (room)
    ShowServerRecordToast(result, false);
}

void ConfMainframe::OnRecordServerState(uint32_t /*value*/, bool valid) {
  ShowToast(valid ? QObject::tr("The recording server is valid.")
                  : QObject::tr("The recording server is invalid."),
            nullptr, kToastMs);
}

void ConfMainframe::OnSubtitleChanged(const std::string& /*account*/,
                                      const std::string& /*text*/) {
  // The event's text is not used: the subtitle is read back from the run state, so an entry and a
  // change go the same way.
  RefreshSubtitle();
}

void ConfMainframe::RefreshSubtitle() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfRunState> run_state = center->GetRunState();
  ConfControlCenter* cc = center->control_center();
  QConfSubtitle subtitle;
  // If the run state yields no subtitle, the subtitle window is left as it is. Closing it takes a
  // subtitle that can be read and whose state is not 1.
  if (!run_state || !cc || !ReadRunStateSubtitle(*run_state, &subtitle))
    return;
  if (subtitle.Get().state() == 1)
    cc->UpdateSubtitleWindow(subtitle);
  else
    cc->CloseSubtitleWindow();
}

void ConfMainframe::OnMutedByAdministrator(
    const std::string& /*operator_account*/,
    const std::string& own_account,
    bool microphone,
    bool mute) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  // The notice names the account it is meant for; one for another participant changes nothing
  // here.
  if (!cc || !center->IsSelfAccount(own_account))
    return;
  if (microphone) {
    // An administrator's mute aimed at this account passes true as the second argument, where the
    // all-mute in OnRunStateChanged passes false.
    cc->AudioInputMute(mute, true);
    ShowToast(mute ? QObject::tr("The administrator mutes your microphone.")
                   : QObject::tr("The administrator turned on your "
                                 "microphone."),
              nullptr, kToastMs);
    return;
  }
  // Without the microphone flag the notice is about the speakers.
  cc->AudioOutputMute(mute);
  ShowToast(mute ? QObject::tr("The administrator mutes your speakers.")
                 : QObject::tr("The administrator turned on your speakers."),
            nullptr, kToastMs);
}

void ConfMainframe::OnDeleteVoteResult(int32_t result, uint64_t vote_id) {
  // A refused deletion leaves the vote running, so its prompt has to stay.
  if (result == 0)
    CloseVotePromptsUnlessVoted(vote_id);
}

void ConfMainframe::OnVoteDeleted(const std::string& /*account*/,
                                  uint64_t vote_id) {
  CloseVotePromptsUnlessVoted(vote_id);
}

void ConfMainframe::OnVoteStarted(const std::string& /*account*/,
                                  uint64_t /*vote_id*/,
                                  const base::Time& /*start_time*/) {
  PromptVoting();
}

void ConfMainframe::OnVoteStopped(const std::string& /*account*/,
                                  uint64_t /*vote_id*/,
                                  const base::Time& /*end_time*/) {
  // With the vote over there is nothing left to answer, so the prompts close without a look at the
  // own answer, unlike after a deletion.
  MessagePromptWidget::CloseAll();
}

void ConfMainframe::PromptVoting() {
  // The prompt has no tie to the frame's life, so its callback can run after the frame is gone.
  // The QPointer turns null then and the answer is dropped. It is bound as an argument because
  // base::BindRepeating takes no capturing lambda.
  QPointer<ConfMainframe> frame(this);
  const base::RepeatingCallback<void(int)> on_answer = base::BindRepeating(
      [](QPointer<ConfMainframe> frame, int button) {
        if (frame)
          frame->OnVotingPromptButton(button);
      },
      frame);
  MessagePromptWidget::Prompt(
      QObject::tr("Prompt"),
      QObject::tr("The conference room is currently voting."), -1,
      QObject::tr("View now"), QString(), &on_answer);
}

void ConfMainframe::OnVotingPromptButton(int button) {
  // Button 1 is "View now", the one label the prompt is given. Closing the prompt in another way
  // must not open the vote dialog.
  if (button != 1)
    return;
  if (ConfControlCenter* cc =
          ConfDataCenter::GetInstance(true)->control_center())
    cc->ShowVoteDialog();
}

void ConfMainframe::PromptSignin() {
  // One sign-in box at a time: another start while it is open adds no second one. The flag is
  // cleared in two places, on an answer and when the box is destroyed, so that no way of closing
  // it blocks later notices.
  if (signin_notice_shown_)
    return;
  signin_notice_shown_ = true;
  // The frame is the box's parent and deletes it along with itself if it is still open.
  auto* box = new MessageBoxWidget(MessageBoxWidget::kInformation, this);
  box->SetTitle(QObject::tr("Prompt"));
  box->setWindowTitle(QObject::tr("Prompt"));
  box->SetText(QObject::tr("The current meeting is being signed in."));
  box->SetButtonText(MessageBoxWidget::kOk, QObject::tr("Sign in"));
  QPointer<ConfMainframe> frame(this);
  box->result_callback = base::BindRepeating(
      [](QPointer<ConfMainframe> frame, int button) {
        if (frame)
          frame->OnSigninAnswer(button);
      },
      frame);
  // A box closed without a choice lets the next sign-in notice show.
  connect(box, &QObject::destroyed, this,
          [this] { signin_notice_shown_ = false; });
  box->Show(false, false);
}

void ConfMainframe::OnSigninAnswer(int button) {
  // Cleared before the early return, so any answer, and not just Ok, lets the next start show its
  // box.
  signin_notice_shown_ = false;
  if (button != MessageBoxWidget::kOk)
    return;
  Business* business = EngineBusiness();
  // As with a kick-out, -2000 stands in for the result when there is no business object. A 0 shows
  // nothing here; the success text belongs to OnSigninResult.
  const int32_t code = business ? business->SignIn() : -2000;
  if (code != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject", "Sign in failed! %1(Error code %2)"),
            code),
        QString(), false);
  }
}

// Runs at an entry, for a vote that may have started before this client was in the room to get
// OnVoteStarted.
void ConfMainframe::CheckVoting() {
  // A running vote the own account has not answered asks for the answer.
  VoteSession* votes = RoomVotes();
  // A missing session is taken as no open vote. Several unanswered votes still bring a single
  // prompt.
  if (votes && votes->CountAwaitingOwnAnswer() > 0)
    PromptVoting();
}

}  // namespace conf
