// The primary control bar's recording and live requests and its reactions
// to the record module's reports.
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include "base/file_path.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "widgets/heap_dialog.h"

namespace conf {

namespace {

// The record and live types of the settings.
constexpr int32_t kScreenType = 2;
constexpr int32_t kMixType = 4;
// The mixed participants are chosen by hand.
constexpr int32_t kChosenMixUsers = 2;
// The room plays a recorded conference back.
constexpr uint32_t kRunStatePlayingBack = 1u << 4;
// The record module's state bits of the two media recordings.
constexpr int32_t kScreenRecordingBit = 0x2;
constexpr int32_t kMixRecordingBit = 0x4;
constexpr int kRecordToastMs = 3000;

// Set while a record request runs its dialogs: a second request meanwhile
// is dropped.
bool g_record_request_running = false;

QString RecordFlowText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// What went wrong, by the module's error kind; each text begins with the
// space that parts it from the output's text.
const char* RecordErrorKindText(int32_t error_kind) {
  switch (error_kind) {
    case 1:
      return QT_TRANSLATE_NOOP("QObject", " Open file error!");
    case 2:
      return QT_TRANSLATE_NOOP("QObject", " Rtmp timeout!");
    case 3:
      return QT_TRANSLATE_NOOP("QObject", " Permanent error!");
    default:
      return QT_TRANSLATE_NOOP("QObject", " Unknown error!");
  }
}

bool IsMixLive(Record* record) {
  return record && record->IsRecordActive();
}

bool IsLive(Record* record) {
  return record && (record->IsScreenLiveActive() || record->IsRecordActive());
}

// One of the record module's four outputs, as the bar reports it.
struct RecordOutput {
  const char* failed_text;
  int32_t (Record::*stop)();
  // A recording (else a live stream), with its bit in the record state.
  bool recording;
  int32_t state_bit;
};

constexpr RecordOutput kScreenRecordOutput = {
    QT_TRANSLATE_NOOP("QObject", "Screen recording failed!"),
    &Record::StopScreenRecord, true, kScreenRecordingBit};
constexpr RecordOutput kMixRecordOutput = {
    QT_TRANSLATE_NOOP("QObject", "Mix recording failed!"),
    &Record::StopMixRecord, true, kMixRecordingBit};
constexpr RecordOutput kScreenLiveOutput = {
    QT_TRANSLATE_NOOP("QObject", "Screen live failed!"),
    &Record::StopScreenStream, false, 0};
constexpr RecordOutput kMixLiveOutput = {
    QT_TRANSLATE_NOOP("QObject", "Mix live failed!"), &Record::StopMixStream,
    false, 0};

// The toast of a failure (3000 ms on the primary frame's screen), the
// output stopped, and the recording or live state switched off when
// nothing else of it runs.
void ReportOutputFailure(const RecordOutput& output,
                         const RecordOutputResult& result) {
  ShowToast(RecordFlowText(output.failed_text) +
                RecordFlowText(RecordErrorKindText(result.error_kind)),
            nullptr, kRecordToastMs);
  Record* record = EngineRecord();
  if (record)
    (record->*output.stop)();
  ConfControlCenter* control = DataCenter()->control_center();
  if (!control)
    return;
  if (output.recording && !(record && record->GetRecordState() != 0))
    control->ConfRecord(false);
  else if (!output.recording && !IsLive(record))
    control->ConfLive(false);
}

void OnOutputOpened(const RecordOutput& output,
                    const RecordOutputResult& result) {
  if (result.error_kind != 0)
    ReportOutputFailure(output, result);
}

// A failure while written, or a file closed: a recording's file closed
// for good (the module has let the output go) offers its folder; one
// closed by the automatic split leaves the output running and says
// nothing.
void OnOutputClosed(const RecordOutput& output,
                    const RecordOutputResult& result) {
  if (result.error_kind != 0) {
    ReportOutputFailure(output, result);
    return;
  }
  if (!output.recording || !result.done || result.path.empty())
    return;
  Record* record = EngineRecord();
  if (record && (record->GetRecordState() & output.state_bit) != 0)
    return;
  if (ConfControlCenter* control = DataCenter()->control_center()) {
    control->ShowRecordFolderTip(
        base::FilePath::FromUTF8Unsafe(result.path).DirName());
  }
}

// The chosen participants of a mixed output, or none when the choice was
// not accepted. `parent` may be null.
std::optional<std::vector<std::string>> ChooseMixUsers(QWidget* parent) {
  std::vector<std::string> accounts;
  if (!ExecOnHeap<ConfSelectRecordUserDialog>(
          new ConfSelectRecordUserDialog(true, false, false, parent),
          [&](ConfSelectRecordUserDialog* dialog) {
            accounts = dialog->mix_accounts();
          })) {
    return std::nullopt;
  }
  return accounts;
}

}  // namespace

void ConfMainframeControlBar::OnConfRecord(bool start) {
  if (!start) {
    // The control center has stopped the recordings already.
    g_record_request_running = false;
    UpdateRecordButton(false);
    return;
  }
  if (g_record_request_running)
    return;
  g_record_request_running = true;
  // The click has checked the button: its stop square waits until
  // something records, not while the request's dialogs ask.
  UpdateRecordButton(false);
  // The meeting may end, and the bar with its frame, while a dialog asks.
  const QPointer<ConfMainframeControlBar> alive(this);
  const bool started = RunRecordRequest();
  g_record_request_running = false;
  if (alive)
    UpdateRecordButton(started);
}

bool ConfMainframeControlBar::RunRecordRequest() {
  ConfDataCenter* center = DataCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  const std::optional<QConfRunState> run_state = RoomRunState();
  // Outside a room, or before its options came, nothing can be recorded.
  if (!control || !settings || !options || !run_state)
    return false;
  const bool mix_allowed = !options->Get().disable_mix_record();
  const bool screen_allowed = !options->Get().disable_screen_record();
  if (!mix_allowed && !screen_allowed)
    return false;
  if (run_state->HasMode(kRunStatePlayingBack)) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Warning"),
        QObject::tr(
            "The current conference room is playing back, unable to record!"));
    return false;
  }
  if (!center->IsSelfSpeechUnrestricted() && run_state->IsRecordDisabled()) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Warning"),
        QObject::tr(
            "Conference recording is not allowed in the current conference "
            "room."));
    return false;
  }
  const int32_t stored = settings->record.record_type;
  const bool stored_allowed = (stored == kMixType && mix_allowed) ||
                              (stored == kScreenType && screen_allowed);
  if (settings->record.show_setting || !stored_allowed) {
    const QPointer<ConfMainframeControlBar> alive(this);
    const bool accepted = ExecOnHeap<ConfRecordSettingDialog>(
        new ConfRecordSettingDialog(nullptr));
    if (!accepted || !alive)
      return false;
  }
  const int32_t type = settings->record.record_type;
  Record* record = EngineRecord();
  std::vector<std::string> accounts;
  if (type == kMixType && !IsMixLive(record) &&
      settings->video_source.mix.user_mode == kChosenMixUsers) {
    const QPointer<ConfMainframeControlBar> alive(this);
    std::optional<std::vector<std::string>> chosen = ChooseMixUsers(nullptr);
    if (!chosen || !alive)
      return false;
    accounts = std::move(*chosen);
  }
  if (type == kMixType) {
    const int code = control->StartMixRecord(accounts);
    if (code == 0)
      return true;
    if (record)
      record->StopMixRecord();
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Mix recording failure! %1(Error code %2)"),
            code));
    return false;
  }
  if (type == kScreenType) {
    const int code = control->StartScreenRecord();
    if (code == 0)
      return true;
    if (record)
      record->StopScreenRecord();
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                        "Screen recording failure! %1(Error "
                                        "code %2)"),
                      code));
    return false;
  }
  return false;
}

void ConfMainframeControlBar::OnConfLive(bool start) {
  // A stop has been done by the control center; nothing here shows it.
  if (!start)
    return;
  ConfDataCenter* center = DataCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (!control || !settings || !options || !run_state)
    return;
  const bool mix_allowed = !options->Get().disable_mix_live();
  const bool screen_allowed = !options->Get().disable_screen_live();
  if (!mix_allowed && !screen_allowed)
    return;
  if (run_state->HasMode(kRunStatePlayingBack)) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Warning"),
        QObject::tr(
            "The current conference room is playing back, unable to live!"));
    return;
  }
  if (!center->IsSelfSpeechUnrestricted() && run_state->IsLiveDisabled()) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Warning"),
        QObject::tr(
            "Conference live is not allowed in the current conference room."));
    return;
  }
  const int32_t stored = settings->live.live_type;
  const bool stored_usable = (stored == kMixType && mix_allowed &&
                              !settings->live.mix.address.empty()) ||
                             (stored == kScreenType && screen_allowed &&
                              !settings->live.screen.address.empty());
  const QPointer<ConfMainframeControlBar> alive(this);
  if (settings->live.show_setting || !stored_usable) {
    const bool accepted =
        ExecOnHeap<ConfLiveSettingDialog>(new ConfLiveSettingDialog(window()));
    if (!accepted || !alive)
      return;
  }
  const int32_t type = settings->live.live_type;
  Record* record = EngineRecord();
  std::vector<std::string> accounts;
  if (type == kMixType &&
      !(record && (record->GetRecordState() & kMixRecordingBit) != 0) &&
      settings->video_source.mix.user_mode == kChosenMixUsers) {
    std::optional<std::vector<std::string>> chosen = ChooseMixUsers(window());
    if (!chosen || !alive)
      return;
    accounts = std::move(*chosen);
  }
  if (type == kMixType) {
    const int code = control->StartMixLive(accounts);
    if (code == 0)
      return;
    if (record)
      record->StopMixStream();
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject", "Mix live failure! %1(Error code %2)"),
            code));
    return;
  }
  if (type == kScreenType) {
    const int code = control->StartScreenLive();
    if (code == 0)
      return;
    if (record)
      record->StopScreenStream();
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP(
                          "QObject", "Screen live failure! %1(Error code %2)"),
                      code));
  }
}

void ConfMainframeControlBar::PromptScreenRecordFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(kScreenRecordOutput, result);
}

void ConfMainframeControlBar::PromptMixRecordFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(kMixRecordOutput, result);
}

void ConfMainframeControlBar::PromptScreenLiveFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(kScreenLiveOutput, result);
}

void ConfMainframeControlBar::PromptMixLiveFailed(
    const RecordOutputResult& result) {
  ReportOutputFailure(kMixLiveOutput, result);
}

void ConfMainframeControlBar::OnScreenRecordOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(kScreenRecordOutput, result);
}

void ConfMainframeControlBar::OnScreenRecordClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(kScreenRecordOutput, result);
}

void ConfMainframeControlBar::OnMixRecordOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(kMixRecordOutput, result);
}

void ConfMainframeControlBar::OnMixRecordClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(kMixRecordOutput, result);
}

void ConfMainframeControlBar::OnScreenLiveOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(kScreenLiveOutput, result);
}

void ConfMainframeControlBar::OnScreenLiveClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(kScreenLiveOutput, result);
}

void ConfMainframeControlBar::OnMixLiveOpened(
    const RecordOutputResult& result) {
  OnOutputOpened(kMixLiveOutput, result);
}

void ConfMainframeControlBar::OnMixLiveClosed(
    const RecordOutputResult& result) {
  OnOutputClosed(kMixLiveOutput, result);
}

}  // namespace conf
