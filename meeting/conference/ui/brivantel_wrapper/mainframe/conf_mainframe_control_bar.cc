#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_control_bar_button.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_data_module_offers.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_restricted_roles.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_record_wrapper.h"

namespace conf {
namespace {

// CustomMenu::PopupAt's anchor and menu points (keypad order).
constexpr int kTopLeft = 1;
constexpr int kTopCentre = 2;
constexpr int kAboveRight = 3;
constexpr char kMicrophoneMutedProperty[] = "microphone_muted";

// Per updater: the texts when on, the tool tip when on, the texts when
// off, the tool tip when off.
const char* const kSpeakTexts[4] = {
    QT_TRANSLATE_NOOP("QObject", "Cancel_speak"),
    QT_TRANSLATE_NOOP("QObject", "Cancel speak"),
    QT_TRANSLATE_NOOP("QObject", "Apply_speak"),
    QT_TRANSLATE_NOOP("QObject", "Apply speak")};
const char* const kKeynoteTexts[4] = {
    QT_TRANSLATE_NOOP("QObject", "Cancel_keynote"),
    QT_TRANSLATE_NOOP("QObject", "Cancel keynote speaker"),
    QT_TRANSLATE_NOOP("QObject", "Apply_keynote"),
    QT_TRANSLATE_NOOP("QObject", "Apply keynote speaker")};
const char* const kShareTexts[4] = {
    QT_TRANSLATE_NOOP("QObject", "Cancel_share"),
    QT_TRANSLATE_NOOP("QObject", "Cancel share video"),
    QT_TRANSLATE_NOOP("QObject", "Share_video"),
    QT_TRANSLATE_NOOP("QObject", "Share video")};
const char* const kRecordTexts[4] = {
    QT_TRANSLATE_NOOP("QObject", "Stop_record"),
    QT_TRANSLATE_NOOP("QObject", "Stop conference record"),
    QT_TRANSLATE_NOOP("QObject", "Conf_record"),
    QT_TRANSLATE_NOOP("QObject", "Start conference record")};

QString ControlBarText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

ConfDataCenter* ControlBarCenter() {
  return ConfDataCenter::GetInstance(true);
}

// The conference's layout synchronisation; null outside a conference.
LayoutSyncSession* BarLayoutSync() {
  ConferenceSession* session = ControlBarCenter()->conference_session();
  return session ? session->layout_sync() : nullptr;
}

std::optional<QConfAttendee> ControlBarOwnAttendee() {
  const std::string self = ControlBarCenter()->GetSelfAccount();
  if (self.empty())
    return std::nullopt;
  return ControlBarCenter()->FindAttendee(self);
}

Record* ControlBarRecord() {
  ConfRecordWrapper* wrapper = ControlBarCenter()->record_wrapper();
  return wrapper ? wrapper->record() : nullptr;
}

// What the bar tells of the own applications for a right and of the
// administrator's changes to it: speaking and the keynote role.
struct RightTexts {
  uint32_t applying;
  uint32_t granted;
  const char* apply_failure;
  const char* cancel_failure;
  const char* granted_text;
  const char* rejected_text;
  const char* cancelled_text;
};

constexpr RightTexts kSpeakRight = {
    kAttendeeApplyingSpeak,
    kAttendeeSpeaking,
    QT_TRANSLATE_NOOP("QObject", "Apply speak failure! %1(Error code %2)"),
    QT_TRANSLATE_NOOP("QObject", "Cancel speak failure! %1(Error code %2)"),
    QT_TRANSLATE_NOOP("QObject", "You are set to speak by the administrator."),
    QT_TRANSLATE_NOOP("QObject",
                      "Administrator rejected your application for speaking."),
    QT_TRANSLATE_NOOP("QObject",
                      "Administrator cancelled your right to speak."),
};

constexpr RightTexts kKeynoteRight = {
    kAttendeeApplyingKeynoteSpeaker,
    kAttendeeKeynoteSpeaker,
    QT_TRANSLATE_NOOP("QObject",
                      "Apply keynote speaker failure! %1(Error code %2)"),
    QT_TRANSLATE_NOOP("QObject",
                      "Cancel keynote speaker failure! %1(Error code %2)"),
    QT_TRANSLATE_NOOP("QObject",
                      "You are set to keynote speaker by the administrator."),
    QT_TRANSLATE_NOOP(
        "QObject",
        "Administrator rejected your application for keynote speaker."),
    QT_TRANSLATE_NOOP("QObject",
                      "Administrator cancelled your right to keynote speaker."),
};

// The answer to the own application: a failure is prompted; the button's
// state to show.
bool AnswerRightApplication(const RightTexts& right,
                            int32_t result,
                            uint32_t new_flags,
                            bool apply) {
  if (result == 0)
    return apply;
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      ErrorCodeText(apply ? right.apply_failure : right.cancel_failure,
                    result));
  return (new_flags & (right.granted | right.applying)) != 0;
}

// An administrator's grant (only with the right in the new flags) or
// withdrawal, prompted; the button's state to show, none for a grant
// without the right.
std::optional<bool> AnnounceRightChange(const RightTexts& right,
                                        uint32_t old_flags,
                                        uint32_t new_flags,
                                        bool on) {
  if (on) {
    if ((new_flags & right.granted) == 0)
      return std::nullopt;
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                    ControlBarText(right.granted_text));
    return true;
  }
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Prompt"),
      ControlBarText((old_flags & right.applying) ? right.rejected_text
                                                  : right.cancelled_text));
  return false;
}

QHBoxLayout* ControlBarBox(int spacing) {
  auto* box = new QHBoxLayout();
  box->setSpacing(spacing);
  box->setContentsMargins(0, 0, 0, 0);
  return box;
}

}  // namespace

ConfMainframeControlBar::ConfMainframeControlBar(int frame_index,
                                                 RecordingSession* recording,
                                                 QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index), recording_(recording) {
  InitUI();
  if (!IsPrimary())
    return;
  if (ConfBusinessWrapper* business = ControlBarCenter()->business_wrapper())
    business->AddObserver(this);
  // The record module answers as a missing module until it joins the
  // engine; the registration stays for when it does.
  if (Record* record = ControlBarRecord())
    record->AddObserver(this);
}

ConfMainframeControlBar::~ConfMainframeControlBar() {
  if (!IsPrimary())
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->RemoveObserver(this);
  if (ConfRecordWrapper* wrapper = center->record_wrapper();
      wrapper && wrapper->record()) {
    wrapper->record()->RemoveObserver(this);
  }
}

void ConfMainframeControlBar::InitUI() {
  ConfDataCenter* center = ControlBarCenter();
  const std::optional<QConfAttendee> own = ControlBarOwnAttendee();
  const bool restricted = own && IsBarRestrictedRole(own->Get().role());
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();

  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 2, 15, 2);
  action_buttons_ = new QButtonGroup(this);
  action_buttons_->setExclusive(false);
  connect(action_buttons_, &QButtonGroup::idClicked, this,
          &ConfMainframeControlBar::OnButtonClicked);

  auto make = [this](const char* name, int id, bool checkable,
                     const QString& text, const QString& tip,
                     QButtonGroup* group) {
    auto* button = new ConfControlBarButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    if (!text.isEmpty())
      button->setText(text);
    if (!tip.isEmpty())
      button->setToolTip(tip);
    group->addButton(button, id);
    return button;
  };

  QHBoxLayout* left = ControlBarBox(10);
  left->addWidget(make("main_menu_button", kMainMenu, false,
                       QObject::tr("Main menu"), QObject::tr("Main menu"),
                       action_buttons_));
  left->addStretch();
  layout->addLayout(left, 1);

  QHBoxLayout* centre = ControlBarBox(5);
  QHBoxLayout* speak = ControlBarBox(0);
  QPushButton* apply_speak = make("apply_speak_button", kApplySpeak, true,
                                  QString(), QString(), action_buttons_);
  speak->addWidget(apply_speak);
  speak->addWidget(make("audio_device_button", kAudioDevice, false, QString(),
                        QString(), action_buttons_));
  centre->addLayout(speak);
  QPushButton* keynote = make("apply_keynote_button", kApplyKeynote, true,
                              QString(), QString(), action_buttons_);
  centre->addWidget(keynote);
  QHBoxLayout* video = ControlBarBox(0);
  QPushButton* share = make("share_video_button", kShareVideo, true, QString(),
                            QString(), action_buttons_);
  video->addWidget(share);
  QPushButton* video_device = make("video_device_button", kVideoDevice, false,
                                   QString(), QString(), action_buttons_);
  video->addWidget(video_device);
  centre->addLayout(video);
  for (QPushButton* button : {apply_speak, keynote, share, video_device})
    button->setEnabled(!restricted);

  module_buttons_ = new QButtonGroup(this);
  module_buttons_->setExclusive(true);
  connect(module_buttons_, &QButtonGroup::idClicked, this,
          &ConfMainframeControlBar::OnModuleButtonClicked);
  if (options) {
    const ConfStartupOptions& o = options->Get();
    const DataModuleOffers offers = GetDataModuleOffers(options);
    if (offers.any()) {
      video->addWidget(make("video_screen_button", kVideoScreen, true,
                            QObject::tr("Video screen"),
                            QObject::tr("Video screen"), module_buttons_));
    }
    if (offers.whiteboard) {
      centre->addWidget(make("whiteboard_button", kWhiteboard, true,
                             QObject::tr("Whiteboard"),
                             QObject::tr("Whiteboard"), module_buttons_));
    }
    if (offers.media_player) {
      centre->addWidget(make("media_player_button", kMediaPlayer, true,
                             QObject::tr("Media player"),
                             QObject::tr("Media player"), module_buttons_));
    }
    if (offers.file_share) {
      centre->addWidget(make("file_share_button", kFileShare, true,
                             QObject::tr("File share"),
                             QObject::tr("File share"), module_buttons_));
    }
    // Sharing the screen and recording come with their windows.
    if (!o.disable_screen_share()) {
      QPushButton* button =
          make("screen_share_button", kScreenShare, false,
               QObject::tr("Screen share"), QString(), action_buttons_);
      button->setEnabled(IsWindowAvailable(ConfWindow::kScreenShareSource));
      button->setToolTip(button->isEnabled() ? QObject::tr("Screen share")
                                             : UnavailableWindowToolTip());
      centre->addWidget(button);
    }
    if (!(o.record_restriction_10() && o.disable_mix_record() &&
          o.record_restriction_12() && o.disable_screen_record())) {
      QPushButton* button = make("record_button", kRecord, true, QString(),
                                 QString(), action_buttons_);
      button->setEnabled(IsWindowAvailable(ConfWindow::kRecordSetting));
      button->setToolTip(button->isEnabled() ? QObject::tr("Conference record")
                                             : UnavailableWindowToolTip());
      centre->addWidget(button);
    }
  }
  layout->addLayout(centre, 0);

  // The same spacing as the left part, so that both sides ask alike and
  // the centre group stays in the middle.
  QHBoxLayout* right = ControlBarBox(10);
  right->addStretch();
  QPushButton* exit =
      make("exit_button", kExit, false, QString(), QString(), action_buttons_);
  exit->setCursor(Qt::PointingHandCursor);
  right->addWidget(exit, 0, Qt::AlignVCenter);
  layout->addLayout(right, 1);

  if (ConfControlCenter* cc = center->control_center()) {
    using CC = ConfControlCenter;
    connect(cc, &CC::sig_ChangeLayout, this,
            &ConfMainframeControlBar::OnChangeLayout);
    connect(cc, &CC::sig_CurrentModule, this,
            &ConfMainframeControlBar::OnCurrentModule);
    connect(cc, &CC::sig_AudioInputMute, this,
            [this](bool mute, bool) { UpdateMicrophoneMute(mute); });
    if (IsPrimary()) {
      connect(cc, &CC::sig_ShareVideo, this,
              &ConfMainframeControlBar::UpdateShareVideoButton);
      connect(cc, QOverload<>::of(&CC::sig_ScreenShare), this,
              &ConfMainframeControlBar::OnScreenShare);
      connect(cc, &CC::sig_ConfRecord, this,
              &ConfMainframeControlBar::OnConfRecord);
      connect(cc, &CC::sig_ConfLive, this,
              &ConfMainframeControlBar::OnConfLive);
    }
  }
  ConfAudioWrapper* audio = center->audio_wrapper();
  Voice* voice = audio ? audio->voice() : nullptr;
  UpdateMicrophoneMute(voice && voice->IsMicrophoneMuted());
  UpdateButtons();
}

void ConfMainframeControlBar::UpdateMicrophoneMute(bool muted) {
  QAbstractButton* button = action_buttons_->button(kApplySpeak);
  if (!button || button->property(kMicrophoneMutedProperty).toBool() == muted)
    return;
  button->setProperty(kMicrophoneMutedProperty, muted);
  // The style sheet's icon for the property comes with a new polish.
  button->style()->unpolish(button);
  button->style()->polish(button);
  button->update();
}

void ConfMainframeControlBar::SetButtonState(int id,
                                             bool on,
                                             const char* const texts[4]) {
  QAbstractButton* button = action_buttons_->button(id);
  if (!button)
    return;
  button->setChecked(on);
  button->setText(ControlBarText(on ? texts[0] : texts[2]));
  UpdateCaptionFolding();
  // An unavailable button keeps the tool tip that says so.
  if (button->isEnabled() || id != kRecord)
    button->setToolTip(ControlBarText(on ? texts[1] : texts[3]));
}

void ConfMainframeControlBar::UpdateApplySpeakButton(bool on) {
  SetButtonState(kApplySpeak, on, kSpeakTexts);
}

void ConfMainframeControlBar::UpdateApplyKeynoteButton(bool on) {
  SetButtonState(kApplyKeynote, on, kKeynoteTexts);
}

void ConfMainframeControlBar::UpdateShareVideoButton(bool on) {
  SetButtonState(kShareVideo, on, kShareTexts);
  if (QAbstractButton* device = action_buttons_->button(kVideoDevice))
    device->setEnabled(on);
}

void ConfMainframeControlBar::UpdateRecordButton(bool on) {
  QAbstractButton* button = action_buttons_->button(kRecord);
  if (!button)
    return;
  button->setChecked(on);
  if (button->isEnabled())
    button->setToolTip(ControlBarText(on ? kRecordTexts[1] : kRecordTexts[3]));
  button->setText(ControlBarText(on ? kRecordTexts[0] : kRecordTexts[2]));
  UpdateCaptionFolding();
}

void ConfMainframeControlBar::UpdateButtons() {
  const std::optional<QConfAttendee> own = ControlBarOwnAttendee();
  if (!own)
    return;
  const uint32_t flags = own->Get().flags();
  UpdateApplySpeakButton(
      (flags & (kAttendeeSpeaking | kAttendeeApplyingSpeak)) != 0);
  UpdateApplyKeynoteButton((flags & (kAttendeeKeynoteSpeaker |
                                     kAttendeeApplyingKeynoteSpeaker)) != 0);
  UpdateShareVideoButton(!own->Get().video_closed());
  UpdateRecordButton(recording_ && recording_->recording());
  if (QAbstractButton* exit = action_buttons_->button(kExit)) {
    ConfDataCenter* center = ControlBarCenter();
    const bool in_group =
        !center->IsCurrentRoom() &&
        center->vote_group_records().IsGroupDiscussionActive();
    exit->setText(in_group ? QObject::tr("Exit group") : QObject::tr("Exit"));
    exit->setToolTip(in_group ? QObject::tr("Exit discussion group")
                              : QObject::tr("Exit conference"));
  }
  UpdateCaptionFolding();
}

void ConfMainframeControlBar::resizeEvent(QResizeEvent* event) {
  BaseWidget::resizeEvent(event);
  UpdateCaptionFolding();
}

void ConfMainframeControlBar::showEvent(QShowEvent* event) {
  BaseWidget::showEvent(event);
  UpdateCaptionFolding();
}

bool ConfMainframeControlBar::event(QEvent* event) {
  const bool handled = BaseWidget::event(event);
  // A new style sheet or font changes what the captions need.
  if (event->type() == QEvent::StyleChange ||
      event->type() == QEvent::FontChange ||
      event->type() == QEvent::LanguageChange) {
    UpdateCaptionFolding();
  }
  return handled;
}

void ConfMainframeControlBar::UpdateCaptionFolding() {
  // Before it shows, the bar has neither its style (pictures, paddings)
  // nor its width.
  QLayout* bar_layout = layout();
  if (!bar_layout || !isVisible())
    return;
  // What the captions of the folded buttons would add to the layout's
  // wish as it stands: the bar's wish with every caption shown.
  QList<ConfControlBarButton*> buttons = findChildren<ConfControlBarButton*>(
      QString(), Qt::FindDirectChildrenOnly);
  // The main menu and exit at the two ends keep their short captions.
  for (int end : {kMainMenu, kExit}) {
    buttons.removeAll(
        static_cast<ConfControlBarButton*>(action_buttons_->button(end)));
  }
  int captions = 0;
  for (ConfControlBarButton* button : buttons) {
    if (button->folded() && !button->isHidden())
      captions += button->UnfoldedWidth() - button->FoldedWidth();
  }
  const int unfolded = bar_layout->sizeHint().width() + captions;
  const bool fold = unfolded > width();
  for (ConfControlBarButton* button : buttons)
    button->SetFolded(fold);
}

void ConfMainframeControlBar::OnButtonClicked(int id) {
  QAbstractButton* button = action_buttons_->button(id);
  ConfControlCenter* cc = ControlBarCenter()->control_center();
  if (!button || !cc)
    return;
  switch (id) {
    case kMainMenu: {
      auto* menu = new ConfMainMenu(this);
      menu->PopupAt(button, kTopLeft, kAboveRight, QPoint(0, 0));
      return;
    }
    case kApplySpeak:
      // The button keeps the click's state until the answer comes.
      if (!cc->ToggleApplySpeak())
        UpdateApplySpeakButton(false);
      return;
    case kAudioDevice: {
      auto* menu = new ConfAudioDeviceMenu(this);
      menu->PopupAt(button, kTopCentre, kTopCentre, QPoint(0, 0));
      return;
    }
    case kApplyKeynote:
      if (!cc->ToggleApplyKeynoteSpeaker())
        UpdateApplyKeynoteButton(false);
      return;
    case kShareVideo:
      if (!cc->ToggleShareVideo())
        UpdateShareVideoButton(false);
      return;
    case kVideoDevice: {
      auto* menu = new ConfVideoDeviceMenu(this);
      menu->PopupAt(button, kTopCentre, kTopCentre, QPoint(0, 0));
      return;
    }
    case kScreenShare:
      OnScreenShare();
      return;
    case kRecord:
      // The button shows the click's state until the request ends.
      cc->ConfRecord(button->isChecked());
      return;
    case kExit:
      cc->Exit();
      return;
    default:
      return;
  }
}

void ConfMainframeControlBar::OnModuleButtonClicked(int id) {
  ConfDataCenter* center = ControlBarCenter();
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  switch (id) {
    case kVideoScreen:
      cc->ChangeLayout(
          frame_index_,
          static_cast<PvConferenceLayout>(
              center->screen_tables().GetFrameVideoLayout(frame_index_)));
      return;
    case kWhiteboard:
    case kMediaPlayer:
    case kFileShare:
      cc->SetCurrentModule(frame_index_,
                           static_cast<PvConferenceDataModule>(
                               PV_DATA_MODULE_WHITEBOARD + (id - kWhiteboard)));
      return;
    default:
      return;
  }
}

void ConfMainframeControlBar::OnChangeLayout(int frame_index,
                                             PvConferenceLayout layout) {
  if (frame_index != frame_index_)
    return;
  if (IsModuleLayout(layout)) {
    CheckModuleButton(
        ControlBarCenter()->screen_tables().GetFrameDataModule(frame_index_));
  } else if (QAbstractButton* button = module_buttons_->button(kVideoScreen)) {
    button->setChecked(true);
  }
}

void ConfMainframeControlBar::OnCurrentModule(int frame_index,
                                              PvConferenceDataModule module) {
  if (frame_index == frame_index_)
    CheckModuleButton(module);
}

void ConfMainframeControlBar::CheckModuleButton(int module) {
  int id = -1;
  if (module == PV_DATA_MODULE_WHITEBOARD)
    id = kWhiteboard;
  else if (module == PV_DATA_MODULE_MEDIA_PLAY)
    id = kMediaPlayer;
  else if (module == PV_DATA_MODULE_FILE_SHARE)
    id = kFileShare;
  if (QAbstractButton* button = module_buttons_->button(id))
    button->setChecked(true);
}

// The button (or the hot key) opens the source selection while nobody
// shares; while the own share runs it ends that share; another's running
// share is shown in the viewer (again), the frame stepping aside.
void ConfMainframeControlBar::OnScreenShare() {
  const std::optional<QConfRunState> run_state =
      ControlBarCenter()->GetRunState();
  if (run_state && run_state->IsScreenSharing()) {
    const std::string& sharer = run_state->Get().screen_share_oper();
    if (ControlBarCenter()->IsSelfAccount(sharer))
      StopOwnScreenShare();
    else
      OpenOthersScreenShare(sharer);
    return;
  }
  if (!ConfScreenShareSelectDialog::GetInstance())
    OpenScreenShare();
}

void ConfMainframeControlBar::OpenScreenShare() {
  ConfControlCenter* control = ControlBarCenter()->control_center();
  if (!control || !control->CheckDataOperation())
    return;
  // Over the frame, not the bar: the bar's style sheet sizes every push
  // button inside it, the dialog's sources and buttons too.
  ConfScreenShareSelectDialog dialog(window());
  dialog.exec();
}

void ConfMainframeControlBar::StopOwnScreenShare() {
  if (ConfControlCenter* control = ControlBarCenter()->control_center())
    control->ScreenShare(false);
}

void ConfMainframeControlBar::OnEnterConference(int32_t result) {
  if (result == 0)
    UpdateButtons();
}

void ConfMainframeControlBar::OnApplySpeakResult(int32_t result,
                                                 const std::string& /*account*/,
                                                 uint32_t /*old_flags*/,
                                                 uint32_t new_flags,
                                                 bool apply) {
  UpdateApplySpeakButton(
      AnswerRightApplication(kSpeakRight, result, new_flags, apply));
}

void ConfMainframeControlBar::OnApplyKeynoteSpeakerResult(
    int32_t result,
    const std::string& /*account*/,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool apply) {
  UpdateApplyKeynoteButton(
      AnswerRightApplication(kKeynoteRight, result, new_flags, apply));
}

void ConfMainframeControlBar::OnSpeakStateChanged(const std::string& account,
                                                  uint32_t old_flags,
                                                  uint32_t new_flags,
                                                  bool on) {
  if (!ControlBarCenter()->IsSelfAccount(account))
    return;
  if (std::optional<bool> state =
          AnnounceRightChange(kSpeakRight, old_flags, new_flags, on)) {
    UpdateApplySpeakButton(*state);
  }
}

void ConfMainframeControlBar::OnKeynoteSpeakerChanged(
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool on) {
  if (!ControlBarCenter()->IsSelfAccount(account))
    return;
  if (std::optional<bool> state =
          AnnounceRightChange(kKeynoteRight, old_flags, new_flags, on)) {
    UpdateApplyKeynoteButton(*state);
  }
}

void ConfMainframeControlBar::OnDataOperationChanged(const std::string& account,
                                                     uint32_t /*old_flags*/,
                                                     uint32_t new_flags,
                                                     bool on) {
  if (!ControlBarCenter()->IsSelfAccount(account))
    return;
  const bool has = (new_flags & kAttendeeDataOperation) != 0;
  // The windows that act on data follow the own right.
  if (IsPrimary()) {
    if (ConfControlCenter* cc = ControlBarCenter()->control_center())
      cc->UpdateDataOperation();
  }
  if (on && has) {
    ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                    QObject::tr("You have been authorized to operate data."));
  } else if (!on && !has) {
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Prompt"),
        QObject::tr("You have been cancelled data operation permission."));
  }
}

void ConfMainframeControlBar::OnApplySyncHostResult(
    int32_t result,
    const std::string& /*account*/,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool apply) {
  LayoutSyncSession* sync = BarLayoutSync();
  if (sync && sync->WantsLayoutAfterApply(result, new_flags, apply)) {
    if (ConfControlCenter* cc = ControlBarCenter()->control_center())
      cc->SendSyncState();
  }
}

void ConfMainframeControlBar::OnSyncHostChanged(const std::string& account,
                                                uint32_t /*old_flags*/,
                                                uint32_t new_flags,
                                                bool on) {
  LayoutSyncSession* sync = BarLayoutSync();
  if (sync && sync->WantsLayoutAfterGrant(account, new_flags, on)) {
    if (ConfControlCenter* cc = ControlBarCenter()->control_center())
      cc->SendSyncState();
  }
}

void ConfMainframeControlBar::OnShareVideoChanged(const std::string& account,
                                                  bool shared) {
  if (!ControlBarCenter()->IsSelfAccount(account))
    return;
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                  shared ? QObject::tr("Administrator shared your video.")
                         : QObject::tr("Administrator forbids your video."));
  UpdateShareVideoButton(shared);
}

// A granted request starts the capture in the engine by itself; the
// windows step aside for it. The selection dialog reports a refusal.
void ConfMainframeControlBar::OnRequestScreenShareResult(int32_t result) {
  ConfControlCenter* control = ControlBarCenter()->control_center();
  if (result == 0 && IsPrimary() && control &&
      !control->IsOwnScreenShareArranged()) {
    control->ScreenShare(true);
  }
}

// The own share is over locally before the room answers, whatever it
// answers; a share ended elsewhere than through the control center gets
// its windows back here.
void ConfMainframeControlBar::OnStopScreenShareResult(int32_t /*result*/) {
  EndOwnScreenShareWindows();
}

void ConfMainframeControlBar::EndOwnScreenShareWindows() {
  ConfControlCenter* control = ControlBarCenter()->control_center();
  if (IsPrimary() && control && control->IsOwnScreenShareArranged())
    control->ScreenShare(false);
}

void ConfMainframeControlBar::OnAuthorizeScreenShareResult(
    int32_t result,
    const std::string& /*account*/,
    bool grant) {
  if (result == 0)
    return;
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      ErrorCodeText(
          grant ? QT_TRANSLATE_NOOP(
                      "QObject",
                      "Authorization screen share failure! %1(Error code %2)")
                : QT_TRANSLATE_NOOP("QObject",
                                    "Cancel authorization screen share "
                                    "failure! %1(Error code %2)"),
          result));
}

// The own share's start is arranged with the room's answer to the request.
void ConfMainframeControlBar::OnScreenShareStarted(const std::string& account) {
  if (IsPrimary())
    ViewOthersScreenShare(account);
}

void ConfMainframeControlBar::OnScreenShareStopped(const std::string& account) {
  if (!IsPrimary())
    return;
  if (ControlBarCenter()->IsSelfAccount(account))
    EndOwnScreenShareWindows();
  else
    EndOthersScreenShare(account);
}

void ConfMainframeControlBar::OnScreenShareAuthorityChanged(
    const std::string& /*operator_account*/,
    const std::string& own_account,
    bool on) {
  if (!ControlBarCenter()->IsSelfAccount(own_account))
    return;
  if (on) {
    // The administrator shares the first screen for the own client.
    if (QGuiApplication::screens().isEmpty())
      return;
    if (ConfScreenShareSelectDialog* open =
            ConfScreenShareSelectDialog::GetInstance()) {
      open->reject();
    }
    ConfControlCenter* control = ControlBarCenter()->control_center();
    if (control && control->RequestScreenShare(false, 0) == 0) {
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Prompt"),
          QObject::tr("The administrator has turned on your screen sharing."));
    }
    return;
  }
  StopOwnScreenShare();
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Prompt"),
      QObject::tr("The administrator canceled your screen sharing."));
}

// Along the parent's bottom edge: in to it, out below it.
void ConfMainframeControlBar::ShowAnimation() {
  QWidget* parent = parentWidget();
  slider_.SlideIn(parent ? QPoint(0, parent->height() - height()) : pos());
}

void ConfMainframeControlBar::HideAnimation() {
  QWidget* parent = parentWidget();
  slider_.SlideOut(parent ? QPoint(0, parent->height()) : pos());
}

void ConfMainframeControlBar::StopAnimations() {
  slider_.Stop();
}

}  // namespace conf
