// The primary control bar's recording and live requests and its reactions
// to the record module's reports: the recording session decides, the bar
// asks with its dialogs and tells with prompts and toasts.
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QPointer>

#include "base/file_path.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "widgets/heap_dialog.h"

namespace conf {

namespace {

using Output = RecordingSession::Output;
using Refusal = RecordingSession::Refusal;

// The room plays a recorded conference back.
constexpr uint32_t kRunStatePlayingBack = 1u << 4;
constexpr int kRecordToastMs = 3000;

// The toast of a failure (3000 ms on the primary frame's screen), the
// output stopped, and the recording or live state switched off when
// nothing else of it runs.
void ReportOutputFailure(RecordingSession* recording,
                         Output output,
                         const RecordOutputResult& result) {
  // The toast comes before the session is looked at, so the user hears of the failure even when
  // the session has gone and nothing is left to stop.
  ShowToast(RecordingSession::FailureText(output, result.error_kind), nullptr,
            kRecordToastMs);
  // Fail() takes the output out of the session. Only when it returns true does the code go on to
  // the control center; on false the record or live state stays on.
  if (!recording || !recording->Fail(output))
    return;
  ConfControlCenter* control = DataCenter()->control_center();
  if (!control)
    return;
  // The two recording outputs share one state and the two live outputs another, so a failed stream
  // never switches a recording off, nor the other way round.
  if (RecordingSession::IsRecordingOutput(output))
    control->ConfRecord(false);
  else
    control->ConfLive(false);
}

void OnOutputOpened(RecordingSession* recording,
                    Output output,
                    const RecordOutputResult& result) {
  // An error kind of 0 is a successful opening and needs nothing here: the record button follows
  // the return code of the start in OnConfRecord(), not this report.
  if (result.error_kind != 0)
    ReportOutputFailure(recording, output, result);
}

// A failure while written, or a file closed: a recording's file closed
// for good offers its folder.
void OnOutputClosed(RecordingSession* recording,
                    Output output,
                    const RecordOutputResult& result) {
  // The failure is handled first and ends the function, so a file closed by an error is reported
  // but its folder is not offered.
  if (result.error_kind != 0) {
    ReportOutputFailure(recording, output, result);
    return;
  }
  if (!recording)
    return;
  // The live handlers come through here as well, so the session decides from the output and the
  // result whether there is a folder to offer; without one the close passes silently.
  const std::optional<base::FilePath> folder =
      recording->ClosedFileFolder(output, result);
  if (!folder)
    return;
  if (ConfControlCenter* control = DataCenter()->control_center())
    control->ShowRecordFolderTip(*folder);
}

// The chosen participants of a mixed output, or none when the choice was
// not accepted. `parent` may be null.
std::optional<std::vector<std::string>> ChooseMixUsers(QWidget* parent) {
  std::vector<std::string> accounts;
  // The accounts are copied out in the callback, while the dialog can still be read; no pointer to
  // it is kept after ExecOnHeap() returns.
  if (!ExecOnHeap<ConfSelectRecordUserDialog>(
          new ConfSelectRecordUserDialog(true, false, false, parent),
          [&](ConfSelectRecordUserDialog* dialog) {
            accounts = dialog->mix_accounts();
          })) {
    return std::nullopt;
  }
  // An accepted choice of nobody gives an empty vector, which is not the same as nullopt: the
  // callers give up on nullopt but pass an empty vector on to the start.
  return accounts;
}

// What the room allows of recording (`live` false) or live streaming.
std::optional<RecordingSession::RoomFacts> RoomFacts(bool live) {
  // Both the options and the run state are needed. When either is missing there are no facts, and
  // the callers give up without a prompt.
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (!options || !run_state)
    return std::nullopt;
  RecordingSession::RoomFacts facts;
  // The options hold prohibitions and the facts hold permissions, hence the negations:
  // disable_mix_record() true gives mix_allowed false when `live` is false.
  facts.mix_allowed = live ? !options->Get().disable_mix_live()
                           : !options->Get().disable_mix_record();
  facts.screen_allowed = live ? !options->Get().disable_screen_live()
                              : !options->Get().disable_screen_record();
  facts.playing_back = run_state->HasMode(kRunStatePlayingBack);
  // The room's ban does not bind a user whose speech is unrestricted: for that user `prohibited`
  // is false even while IsRecordDisabled() is true.
  facts.prohibited =
      !DataCenter()->IsSelfSpeechUnrestricted() &&
      (live ? run_state->IsLiveDisabled() : run_state->IsRecordDisabled());
  return facts;
}

}  // namespace

void ConfMainframeControlBar::OnConfRecord(bool start) {
  if (!start) {
    // The control center has stopped the recordings already.
    if (recording_)
      recording_->EndRecordRequest();
    UpdateRecordButton(false);
    return;
  }
  // A false from BeginRecordRequest() returns here, before the matching EndRecordRequest(). After
  // a successful begin, every outcome of RunRecordRequest() leads to that call as long as the
  // session lives.
  if (!recording_ || !recording_->BeginRecordRequest())
    return;
  // The click has checked the button: its stop square waits until
  // something records, not while the request's dialogs ask.
  UpdateRecordButton(false);
  // The meeting may end, and the bar with its frame, while a dialog asks.
  const QPointer<ConfMainframeControlBar> alive(this);
  // The local copy is needed because recording_ is a member of the bar and cannot be read once the
  // bar is gone. The session may still be alive then, and its request must be ended.
  const QPointer<RecordingSession> recording(recording_);
  const bool started = RunRecordRequest();
  if (recording)
    recording->EndRecordRequest();
  // `started` is true only when the start call returned 0. A refusal, a cancelled dialog or an
  // error code leaves the button off.
  if (alive)
    UpdateRecordButton(started);
}

// Goes through the room check, the setting dialog, the choice of participants and the start, in
// that order. The first step that fails returns false after showing its own prompt, if it has one,
// so the caller only has to set the button.
bool ConfMainframeControlBar::RunRecordRequest() {
  ConfDataCenter* center = DataCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  const std::optional<RecordingSession::RoomFacts> facts = RoomFacts(false);
  // Outside a room, or before its options came, nothing can be recorded.
  if (!control || !settings || !facts)
    return false;
  switch (RecordingSession::CheckRoom(*facts)) {
    case Refusal::kNone:
      break;
    // This refusal is silent, unlike the two below, which tell the user the reason.
    case Refusal::kNothingAllowed:
      return false;
    case Refusal::kPlayingBack:
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Warning"),
          QObject::tr("The current conference room is playing back, unable to "
                      "record!"));
      return false;
    case Refusal::kProhibited:
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Warning"),
          QObject::tr(
              "Conference recording is not allowed in the current conference "
              "room."));
      return false;
  }
  if (RecordingSession::NeedsSettingDialog(*facts,
                                           settings->record.show_setting,
                                           settings->record.record_type)) {
    // `alive` must be tested before recording_ after each dialog: recording_ belongs to the bar,
    // and the short circuit keeps it from being read when the bar was destroyed while the dialog
    // ran.
    const QPointer<ConfMainframeControlBar> alive(this);
    const bool accepted = ExecOnHeap<ConfRecordSettingDialog>(
        new ConfRecordSettingDialog(nullptr));
    if (!accepted || !alive || !recording_)
      return false;
  }
  // The dialog may have changed the type.
  const int32_t type = settings->record.record_type;
  std::vector<std::string> accounts;
  // When no choice is needed `accounts` stays empty, and StartMixRecord() gets the empty list.
  if (recording_->NeedsMixChoice(Output::kMix, type,
                                 settings->video_source.mix.user_mode)) {
    const QPointer<ConfMainframeControlBar> alive(this);
    std::optional<std::vector<std::string>> chosen = ChooseMixUsers(nullptr);
    if (!chosen || !alive || !recording_)
      return false;
    accounts = std::move(*chosen);
  }
  // The start's code decides the result: 0 returns true, while any other value stops the output in
  // the session, shows the code and returns false.
  if (type == RecordingSession::kMixType) {
    const int code = control->StartMixRecord(accounts);
    if (code == 0)
      return true;
    recording_->Stop(Output::kMix);
    // QT_TRANSLATE_NOOP only marks the text for the translators, so ErrorCodeText() receives the
    // untranslated string with its placeholders, together with the code.
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Mix recording failure! %1(Error code %2)"),
            code));
    return false;
  }
  if (type == RecordingSession::kScreenType) {
    const int code = control->StartScreenRecord();
    if (code == 0)
      return true;
    recording_->Stop(Output::kScreen);
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                        "Screen recording failure! %1(Error "
                                        "code %2)"),
                      code));
    return false;
  }
  // A stored type that is neither mix nor screen starts nothing and gives no prompt.
  return false;
}

// Follows the same steps as RunRecordRequest(), but without the begin and end of a request and
// without a button to set, so every way out is a plain return.
void ConfMainframeControlBar::OnConfLive(bool start) {
  // A stop has been done by the control center; nothing here shows it.
  if (!start || !recording_)
    return;
  ConfDataCenter* center = DataCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  const std::optional<RecordingSession::RoomFacts> facts = RoomFacts(true);
  if (!control || !settings || !facts)
    return;
  switch (RecordingSession::CheckRoom(*facts)) {
    case Refusal::kNone:
      break;
    case Refusal::kNothingAllowed:
      return;
    case Refusal::kPlayingBack:
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Warning"),
          QObject::tr(
              "The current conference room is playing back, unable to live!"));
      return;
    case Refusal::kProhibited:
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Warning"),
          QObject::tr("Conference live is not allowed in the current "
                      "conference room."));
      return;
  }
  // Only the address of the stored type counts. With kMixType stored and just the screen address
  // filled in, has_address is false; it is also false for a type that is neither of the two.
  const int32_t stored = settings->live.live_type;
  const bool has_address = stored == RecordingSession::kMixType
                               ? !settings->live.mix.address.empty()
                               : stored == RecordingSession::kScreenType &&
                                     !settings->live.screen.address.empty();
  // One guard serves both dialogs below, since they run in this same function; it is tested again
  // after each of them.
  const QPointer<ConfMainframeControlBar> alive(this);
  if (RecordingSession::NeedsSettingDialog(*facts, settings->live.show_setting,
                                           stored, has_address)) {
    const bool accepted =
        ExecOnHeap<ConfLiveSettingDialog>(new ConfLiveSettingDialog(window()));
    if (!accepted || !alive || !recording_)
      return;
  }
  // Read again instead of using `stored`, which dates from before the setting dialog.
  const int32_t type = settings->live.live_type;
  std::vector<std::string> accounts;
  if (recording_->NeedsMixChoice(Output::kMixLive, type,
                                 settings->video_source.mix.user_mode)) {
    std::optional<std::vector<std::string>> chosen = ChooseMixUsers(window());
    if (!chosen || !alive || !recording_)
      return;
    accounts = std::move(*chosen);
  }
  if (type == RecordingSession::kMixType) {
    const int code = control->StartMixLive(accounts);
    if (code == 0)
      return;
    // As with recordings, the output is stopped in the session before the prompt, so the session
    // does not count a stream that never started.
    recording_->Stop(Output::kMixLive);
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject", "Mix live failure! %1(Error code %2)"),
            code));
    return;
  }
  if (type == RecordingSession::kScreenType) {
    const int code = control->StartScreenLive();
    if (code == 0)
      return;
    recording_->Stop(Output::kScreenLive);
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP(
                          "QObject", "Screen live failure! %1(Error code %2)"),
                      code));
  }
}

// Unlike the Opened and Closed handlers, the four Prompt functions do not look at error_kind: a
// result with 0 would be reported and its output stopped too. Callers must pass real failures
// only.
void ConfMainframeControlBar::PromptScreenRecordFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(recording_, Output::kScreen, result);
}

void ConfMainframeControlBar::PromptMixRecordFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(recording_, Output::kMix, result);
}

void ConfMainframeControlBar::PromptScreenLiveFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(recording_, Output::kScreenLive, result);
}

void ConfMainframeControlBar::PromptMixLiveFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(recording_, Output::kMixLive, result);
}

void ConfMainframeControlBar::OnScreenRecordOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(recording_, Output::kScreen, result);
}

void ConfMainframeControlBar::OnScreenRecordClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(recording_, Output::kScreen, result);
}

void ConfMainframeControlBar::OnMixRecordOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(recording_, Output::kMix, result);
}

void ConfMainframeControlBar::OnMixRecordClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(recording_, Output::kMix, result);
}

void ConfMainframeControlBar::OnScreenLiveOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(recording_, Output::kScreenLive, result);
}

// A stream that ends with error kind 0 shows nothing here unless ClosedFileFolder() returns a
// folder for it.
void ConfMainframeControlBar::OnScreenLiveClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(recording_, Output::kScreenLive, result);
}

void ConfMainframeControlBar::OnMixLiveOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(recording_, Output::kMixLive, result);
}

void ConfMainframeControlBar::OnMixLiveClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(recording_, Output::kMixLive, result);
}

}  // namespace conf
