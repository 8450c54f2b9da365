#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"

#include <optional>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kButtonsPerRow = 4;
constexpr int kToastMs = 3000;
constexpr int32_t kRoomLockKind = 0;
constexpr int32_t kOperationEndRoom = 2;
constexpr int32_t kOperationClearance = 3;

Business* RoomBusiness() {
  ConfBusinessWrapper* wrapper =
      ConfDataCenter::GetInstance(true)->business_wrapper();
  return wrapper ? wrapper->business() : nullptr;
}

// Whether either live output runs, as the recording session knows it.
bool LiveRuns(ConfDataCenter* center) {
  ConfControlCenter* control = center->control_center();
  return control && control->recording() && control->recording()->live();
}

}  // namespace

ConfMoreFunctionsDialog::ConfMoreFunctionsDialog(QWidget* parent)
    : CustomDialog(parent) {
  set_close_on_deactivate(true);
  setAttribute(Qt::WA_DeleteOnClose);
  InitUI();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConfPlaybackWrapper* playback = center->playback_wrapper())
    playback->AddObserver(this);
}

ConfMoreFunctionsDialog::~ConfMoreFunctionsDialog() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->RemoveObserver(this);
  if (ConfPlaybackWrapper* playback = center->playback_wrapper())
    playback->RemoveObserver(this);
}

QAbstractButton* ConfMoreFunctionsDialog::button(int id) const {
  return buttons_ ? buttons_->button(id) : nullptr;
}

void ConfMoreFunctionsDialog::SetupContent(QWidget* content) {
  content_ = content;
  const QString title = QObject::tr("More functions");
  SetTitle(title);
  setWindowTitle(title);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("more_functions_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  const bool manager = center->IsSelfSpeechUnrestricted();
  const std::optional<QConfRunState> run_state = center->GetRunState();
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();

  layout_ = new QVBoxLayout(content);
  layout_->setSpacing(10);
  layout_->setContentsMargins(20, 20, 20, 20);
  buttons_ = new QButtonGroup(content);
  buttons_->setExclusive(false);
  QObject::connect(buttons_, &QButtonGroup::idClicked, this,
                   [this](int id) { OnButtonClicked(id); });

  if (options) {
    const ConfStartupOptions& o = options->Get();
    std::vector<int> operations;
    if (!o.disable_video_rounds()) {
      AddButton(kVideoRounds, QObject::tr("Video rounds"),
                "video_rounds_button", false, true);
      UpdateRoundTourButton(center->round_tour_queue().Count() > 0);
      operations.push_back(kVideoRounds);
    }
    if (!o.disable_vote()) {
      AddButton(kVote, QObject::tr("Vote"), "vote_button", false,
                IsWindowAvailable(ConfWindow::kVote));
      operations.push_back(kVote);
    }
    // The groups' manager plans and starts them from here at any time;
    // others reach the dialog while a discussion concerns them.
    if (!o.disable_group_discussion() &&
        (IsSelfGroupManager() ||
         center->vote_group_records().IsInDiscussionGroup())) {
      AddButton(kGroupDiscussion, QObject::tr("Group discussion"),
                "group_discussion_button", false,
                IsWindowAvailable(ConfWindow::kGroupDiscussion));
      operations.push_back(kGroupDiscussion);
    }
    if (!(o.disable_mix_live() && o.disable_screen_live())) {
      AddButton(kLive, QString(), "live_button", true,
                IsWindowAvailable(ConfWindow::kLiveSetting));
      operations.push_back(kLive);
    }
    if (manager && !o.disable_server_record()) {
      AddButton(kServerRecord, QString(), "server_record_button", true, true);
      operations.push_back(kServerRecord);
    }
    if (!operations.empty()) {
      layout_->addWidget(
          new QLabel(QObject::tr("Conference operations"), content));
      LayOutSection(operations);
    }
  }
  if (manager) {
    layout_->addWidget(
        new QLabel(QObject::tr("Conference management"), content));
    std::vector<int> management;
    if (options && !options->Get().disable_roll_call()) {
      AddButton(kRollCall, QObject::tr("Roll call"), "roll_call_button", false,
                IsWindowAvailable(ConfWindow::kRollCall));
      management.push_back(kRollCall);
    }
    if (options && !options->Get().disable_sign_in()) {
      AddButton(kSignIn, QObject::tr("Sign in"), "sign_in_button", false,
                IsWindowAvailable(ConfWindow::kSignIn));
      management.push_back(kSignIn);
    }
    AddButton(kLockRoom, QString(), "lock_room_button", false, true);
    AddButton(kClearance, QObject::tr("Clearance"), "clearance_button", false,
              true);
    AddButton(kEndMeeting, QObject::tr("End the meeting"), "end_meeting_button",
              false, true);
    management.insert(management.end(), {kLockRoom, kClearance, kEndMeeting});
    LayOutSection(management);

    layout_->addWidget(new QLabel(QObject::tr("Conference setting"), content));
    std::vector<int> setting;
    AddButton(kAuthority, QObject::tr("Conf_authority"), "authority_button",
              false, IsWindowAvailable(ConfWindow::kRoomAuthority));
    setting.push_back(kAuthority);
    if (options && !options->Get().disable_subtitles()) {
      AddButton(kSubtitles, QObject::tr("Subtitles"), "subtitles_button", false,
                IsWindowAvailable(ConfWindow::kSubtitles));
      setting.push_back(kSubtitles);
    }
    LayOutSection(setting);
  }

  UpdateLiveButton(LiveRuns(center));
  UpdateServerRecordButton(run_state && run_state->IsServerRecording());
  UpdateRoomAttributeButton(kRoomLockKind, run_state && run_state->IsLocked());
  if (ConfControlCenter* cc = center->control_center()) {
    QObject::connect(cc, &ConfControlCenter::sig_ConfLive, this,
                     [this](bool start) { OnConfLive(start); });
  }
}

QAbstractButton* ConfMoreFunctionsDialog::AddButton(int id,
                                                    const QString& text,
                                                    const char* object_name,
                                                    bool checkable,
                                                    bool available) {
  auto* push = new QPushButton(text, content_);
  push->setObjectName(QString::fromLatin1(object_name));
  push->setCheckable(checkable);
  buttons_->addButton(push, id);
  if (!available) {
    push->setEnabled(false);
    push->setToolTip(UnavailableWindowToolTip());
  }
  return push;
}

void ConfMoreFunctionsDialog::LayOutSection(const std::vector<int>& ids) {
  QHBoxLayout* row = nullptr;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % kButtonsPerRow == 0) {
      row = new QHBoxLayout;
      row->setSpacing(10);
      row->setContentsMargins(5, 5, 5, 5);
      layout_->addLayout(row);
    }
    row->addWidget(button(ids[i]));
  }
  if (row)
    row->addStretch();
}

void ConfMoreFunctionsDialog::OnButtonClicked(int id) {
  QAbstractButton* clicked = button(id);
  if (!clicked || !clicked->isEnabled())
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  switch (id) {
    case kVideoRounds:
      if (center->round_tour_queue().Count() > 0)
        UpdateRoundTourButton(false);
      // Stops a running tour, else opens its setting dialog, else warns.
      if (ConfControlCenter* control = center->control_center())
        control->ToggleVideoRoundTour();
      return;
    case kServerRecord:
      ToggleServerRecording(clicked->isChecked());
      return;
    case kLive:
      // The primary control bar runs the request with its dialogs, which
      // take the activation: this dialog may close (and go) meanwhile.
      // Once it returns, the button shows whether a live stream runs.
      if (ConfControlCenter* control = center->control_center()) {
        QPointer<ConfMoreFunctionsDialog> self(this);
        control->ConfLive(clicked->isChecked());
        if (!self)
          return;
        UpdateLiveButton(LiveRuns(center));
      }
      return;
    case kLockRoom:
      ToggleRoomLock();
      return;
    case kGroupDiscussion:
      if (ConfControlCenter* control = center->control_center())
        control->ShowGroupDiscussionDialog();
      return;
    case kClearance:
      AskAndOperateRoom(
          QObject::tr("Make sure to clearance?"), kOperationClearance,
          QT_TRANSLATE_NOOP("QObject", "Clearance failure! %1(Error code %2)"));
      return;
    case kAuthority:
      center->ShowRoomAuthorityDialog();
      return;
    case kEndMeeting:
      if (!center->IsCurrentRoom()) {
        ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                        QObject::tr("It is forbidden to end the meeting "
                                    "during group discussion."));
        return;
      }
      AskAndOperateRoom(
          QObject::tr("Do you want to close this meeting now? (room will be "
                      "deleted)"),
          kOperationEndRoom,
          QT_TRANSLATE_NOOP("QObject",
                            "End conference failure! %1(Error code %2)"));
      return;
    case kSignIn:
      ConfControlCenter::OpenWindow(ConfWindow::kSignIn);
      return;
    case kRollCall:
      ConfControlCenter::OpenWindow(ConfWindow::kRollCall);
      return;
    case kSubtitles:
      ConfControlCenter::OpenWindow(ConfWindow::kSubtitles);
      return;
    case kVote:
      if (ConfControlCenter* control = center->control_center())
        control->ShowVoteDialog();
      return;
    default:
      // The other functions' windows come later; their buttons are
      // disabled.
      return;
  }
}

void ConfMoreFunctionsDialog::ToggleServerRecording(bool start) {
  Business* business = RoomBusiness();
  const int code = business ? (start ? business->StartServerRecord(true, "")
                                     : business->StopServerRecord(true))
                            : -2000;
  if (code != 0) {
    ShowToast(ErrorCodeText(
                  start ? QT_TRANSLATE_NOOP("QObject",
                                            "Start server recording failure! "
                                            "%1(Error code %2)")
                        : QT_TRANSLATE_NOOP("QObject",
                                            "Stop server recording failure! "
                                            "%1(Error code %2)"),
                  code),
              nullptr, kToastMs);
    button(kServerRecord)->setChecked(!start);
    return;
  }
  // The answer or the room's notice enables it again.
  button(kServerRecord)->setEnabled(false);
}

void ConfMoreFunctionsDialog::ToggleRoomLock() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfRunState> run_state = center->GetRunState();
  ConfControlCenter* cc = center->control_center();
  if (!run_state || !cc)
    return;
  const bool lock = !run_state->IsLocked();
  // A discussion group may be unlocked, never locked.
  if (lock && !center->IsCurrentRoom()) {
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                    QObject::tr("It is forbidden to lock the meeting room "
                                "during group discussion."));
    return;
  }
  const int code = cc->LockRoom(lock);
  if (code != 0) {
    cc->PromptRoomAttributeResult(code, kRoomLockKind, lock ? 1 : 0);
    return;
  }
  // The room's notice enables it again.
  button(kLockRoom)->setEnabled(false);
}

void ConfMoreFunctionsDialog::AskAndOperateRoom(const QString& question,
                                                int32_t operation,
                                                const char* failure) {
  if (MessageBoxWidget::Question(parentWidget(), QObject::tr("Prompt"),
                                 question) != MessageBoxWidget::kYes) {
    return;
  }
  Business* business = RoomBusiness();
  const int code = business ? business->RoomOperation("", operation) : -2000;
  if (code != 0)
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                    ErrorCodeText(failure, code));
}

void ConfMoreFunctionsDialog::OnConfLive(bool start) {
  UpdateLiveButton(start);
}

void ConfMoreFunctionsDialog::UpdateRoundTourButton(bool running) {
  if (QAbstractButton* tour = button(kVideoRounds)) {
    tour->setText(running ? QObject::tr("Stop round tour")
                          : QObject::tr("Video round tour"));
  }
}

void ConfMoreFunctionsDialog::UpdateLiveButton(bool live) {
  if (QAbstractButton* live_button = button(kLive)) {
    live_button->setText(live ? QObject::tr("Stop_live")
                              : QObject::tr("Conf_live"));
    live_button->setChecked(live);
  }
}

void ConfMoreFunctionsDialog::UpdateServerRecordButton(bool recording) {
  SetServerRecordButton(true, recording);
}

void ConfMoreFunctionsDialog::SetServerRecordButton(bool enabled,
                                                    bool checked) {
  QAbstractButton* record = button(kServerRecord);
  if (!record)
    return;
  record->setEnabled(enabled);
  record->setChecked(checked);
  record->setText(checked ? QObject::tr("Stop record")
                          : QObject::tr("Server record"));
}

void ConfMoreFunctionsDialog::UpdateRoomAttributeButton(int kind, bool on) {
  QAbstractButton* lock = button(kLockRoom);
  if (kind != kRoomLockKind || !lock)
    return;
  lock->setEnabled(true);
  lock->setText(on ? QObject::tr("Unlock room") : QObject::tr("Lock room"));
}

void ConfMoreFunctionsDialog::OnSetRoomAttributeResult(int32_t result,
                                                       int32_t kind,
                                                       int32_t value) {
  // A refused change shows the unchanged state.
  UpdateRoomAttributeButton(kind, result != 0 ? value == 0 : value != 0);
}

void ConfMoreFunctionsDialog::OnRoomAttributeChanged(
    const std::string& /*operator_account*/,
    int32_t kind,
    int32_t value) {
  UpdateRoomAttributeButton(kind, value != 0);
}

void ConfMoreFunctionsDialog::OnStartServerRecordResult(int32_t result,
                                                        bool room) {
  if (room)
    SetServerRecordButton(true, result == 0);
}

void ConfMoreFunctionsDialog::OnServerRecordStarted(
    const std::string& /*account*/,
    bool room) {
  if (room)
    SetServerRecordButton(true, true);
}

void ConfMoreFunctionsDialog::OnStopServerRecordResult(int32_t /*result*/,
                                                       bool room) {
  if (room)
    SetServerRecordButton(true, false);
}

void ConfMoreFunctionsDialog::OnServerRecordStopped(
    const std::string& /*account*/,
    bool room) {
  if (room)
    SetServerRecordButton(true, false);
}

void ConfMoreFunctionsDialog::OnRecordServerState(uint32_t /*value*/,
                                                  bool valid) {
  if (QAbstractButton* record = button(kServerRecord))
    record->setEnabled(valid);
}

}  // namespace conf
