#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_control_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_option_button.h"
#include "widgets/message_box_widget.h"
#include "widgets/peer_text.h"

namespace conf {

namespace {

ConfScreenShareToolWidget* g_tool_widget = nullptr;

// The task bar at the top edge of the primary screen.
constexpr int kTaskbarTop = 2;
// CustomMenu::PopupAt: below the button's bottom centre, centred.
constexpr int kBottomCentre = 8;
// The request could not be sent: the room is not entered.
constexpr int kNotInRoomError = -2008;

QString Tr(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

void PromptError(const char* format, int32_t code) {
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  ErrorCodeText(format, code));
}

// `format`'s %1 is the display name of `account`.
void PromptName(const char* format, const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  const QString name =
      center ? center->GetAccountDisplayName(account) : QString();
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                  Tr(format).arg(IsolatedPeerText(name)));
}

// The texts of the stateful buttons when on (checked) and off.
struct StateTexts {
  int id;
  const char* on_text;
  const char* on_tip;
  const char* off_text;
  const char* off_tip;
};
constexpr StateTexts kStateTexts[] = {
    {ConfScreenShareToolWidget::kApplySpeak,
     QT_TRANSLATE_NOOP("QObject", "Cancel_speak"),
     QT_TRANSLATE_NOOP("QObject", "Cancel speak"),
     QT_TRANSLATE_NOOP("QObject", "Apply_speak"),
     QT_TRANSLATE_NOOP("QObject", "Apply speak")},
    {ConfScreenShareToolWidget::kApplyKeynote,
     QT_TRANSLATE_NOOP("QObject", "Cancel_keynote"),
     QT_TRANSLATE_NOOP("QObject", "Cancel keynote speaker"),
     QT_TRANSLATE_NOOP("QObject", "Apply_keynote"),
     QT_TRANSLATE_NOOP("QObject", "Apply keynote speaker")},
    {ConfScreenShareToolWidget::kShareVideo,
     QT_TRANSLATE_NOOP("QObject", "Cancel_share"),
     QT_TRANSLATE_NOOP("QObject", "Cancel share video"),
     QT_TRANSLATE_NOOP("QObject", "Share_video"),
     QT_TRANSLATE_NOOP("QObject", "Share video")},
    {ConfScreenShareToolWidget::kFullscreen,
     QT_TRANSLATE_NOOP("QObject", "Exit_fullscreen_view"),
     QT_TRANSLATE_NOOP("QObject", "Exit fullscreen view"),
     QT_TRANSLATE_NOOP("QObject", "Fullscreen_view"),
     QT_TRANSLATE_NOOP("QObject", "Fullscreen")},
};

bool IsSelf(const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center && center->IsSelfAccount(account);
}

}  // namespace

ConfScreenShareToolWidget* ConfScreenShareToolWidget::GetInstance(
    const std::string& sharer,
    bool create) {
  if (!g_tool_widget && create)
    g_tool_widget = new ConfScreenShareToolWidget(sharer);
  return g_tool_widget;
}

ConfScreenShareToolWidget* ConfScreenShareToolWidget::FindInstance() {
  return g_tool_widget;
}

void ConfScreenShareToolWidget::CloseInstance() {
  ConfScreenShareToolWidget* bar = g_tool_widget;
  g_tool_widget = nullptr;
  if (bar)
    bar->close();
}

ConfScreenShareToolWidget::ConfScreenShareToolWidget(const std::string& sharer)
    : QWidget(nullptr), sharer_(sharer) {
  InitUI();
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConfScreenShareProviderWrapper* provider =
          center->screen_share_provider_wrapper()) {
    provider->AddObserver(this);
  }
}

ConfScreenShareToolWidget::~ConfScreenShareToolWidget() {
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
    if (ConfScreenShareProviderWrapper* provider =
            center->screen_share_provider_wrapper()) {
      provider->RemoveObserver(this);
    }
  }
  if (g_tool_widget == this)
    g_tool_widget = nullptr;
  // The shortcuts are children and go with the bar.
  shortcuts_.clear();
}

bool ConfScreenShareToolWidget::IsOwnShare() const {
  return IsSelf(sharer_);
}

QPushButton* ConfScreenShareToolWidget::AddButton(int id,
                                                  const char* object_name,
                                                  bool checkable) {
  auto* button = new QPushButton(tool_widget_);
  button->setObjectName(QLatin1String(object_name));
  button->setCheckable(checkable);
  button->setFocusPolicy(Qt::NoFocus);
  buttons_->addButton(button, id);
  return button;
}

void ConfScreenShareToolWidget::InitUI() {
  setObjectName(QStringLiteral("screen_share_tool_widget"));
  if (GetTaskbarEdge() == kTaskbarTop) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(Tr("Screen share"));
  } else {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint |
                   Qt::WindowStaysOnTopHint);
  }
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center) {
    const QString sheet =
        center->theme().LoadStyleSheet(QStringLiteral("general.qss")) +
        center->theme().LoadStyleSheet(
            QStringLiteral("screen_share_toolbar.qss"));
    if (!sheet.isEmpty())
      setStyleSheet(sheet);
  }

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  tool_widget_ = new QWidget(this);
  tool_widget_->setObjectName(QStringLiteral("tool_widget"));
  auto* row = new QHBoxLayout(tool_widget_);
  row->setSpacing(0);
  row->setContentsMargins(20, 10, 20, 5);

  auto* speak_pair = new QHBoxLayout();
  speak_pair->setSpacing(0);
  speak_pair->setContentsMargins(0, 0, 0, 0);
  speak_pair->addWidget(AddButton(kApplySpeak, "apply_speak_button", true));
  speak_pair->addWidget(AddButton(kAudioDevice, "audio_device_button", false));
  row->addLayout(speak_pair);
  row->addWidget(AddButton(kApplyKeynote, "apply_keynote_button", true));
  auto* video_pair = new QHBoxLayout();
  video_pair->setSpacing(0);
  video_pair->setContentsMargins(0, 0, 0, 0);
  video_pair->addWidget(AddButton(kShareVideo, "share_video_button", true));
  video_pair->addWidget(AddButton(kVideoDevice, "video_device_button", false));
  row->addLayout(video_pair);

  auto labelled = [this](int id, const char* name, bool checkable,
                         const char* text) {
    QPushButton* button = AddButton(id, name, checkable);
    button->setText(Tr(text));
    button->setToolTip(Tr(text));
    return button;
  };
  QPushButton* participants =
      labelled(kParticipants, "participants_button", true,
               QT_TRANSLATE_NOOP("QObject", "Participants"));
  row->addWidget(participants);
  const bool own = IsOwnShare();
  if (own) {
    SSProvider* provider = EngineSSProvider();
    if (provider && provider->IsShareScreen()) {
      row->addWidget(labelled(kNotes, "notes_button", true,
                              QT_TRANSLATE_NOOP("QObject", "Notes")));
    }
    // The sharer hands control over and takes it back from here.
    row->addWidget(labelled(kControl, "control_button", false,
                            QT_TRANSLATE_NOOP("QObject", "Control")));
  } else {
    row->addWidget(labelled(kOption, "option_button", false,
                            QT_TRANSLATE_NOOP("QObject", "Option")));
  }
  row->addWidget(labelled(kMore, "more_button", false,
                          QT_TRANSLATE_NOOP("QObject", "More")));
  if (own) {
    row->addWidget(labelled(kStopShare, "stop_share_button", false,
                            QT_TRANSLATE_NOOP("QObject", "Stop share")));
  } else {
    row->addWidget(AddButton(kFullscreen, "fullscreen_button", true));
    SetFullscreenState(true);
  }
  ConfParticipantsWindow* window = ConfParticipantsWindow::GetInstance(false);
  participants->setChecked(window && !window->parentWidget());

  layout->addWidget(tool_widget_);
  adjustSize();

  ConnectControlCenter();
  if (center && center->settings())
    OpenHotKeys(center->settings()->hot_keys.open());
  if (const std::optional<QConfAttendee> self = SelfAttendee()) {
    SetApplySpeakState(HasFlag(*self, kAttendeeSpeaking) ||
                       HasFlag(*self, kAttendeeApplyingSpeak));
    SetApplyKeynoteState(HasFlag(*self, kAttendeeKeynoteSpeaker) ||
                         HasFlag(*self, kAttendeeApplyingKeynoteSpeaker));
    SetShareVideoState(!self->Get().video_closed());
  }
}

void ConfScreenShareToolWidget::ConnectControlCenter() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = center ? center->control_center() : nullptr;
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_PopupParticipants, this,
          &ConfScreenShareToolWidget::OnPopupParticipants);
  connect(control, &ConfControlCenter::sig_DataOpChanged, this,
          &ConfScreenShareToolWidget::OnDataOpChanged);
  connect(control, &ConfControlCenter::sig_ShareVideo, this,
          &ConfScreenShareToolWidget::SetShareVideoState);
  connect(control, &ConfControlCenter::sig_ScreenShareViewFullScreenState, this,
          &ConfScreenShareToolWidget::SetFullscreenState);
  connect(control, &ConfControlCenter::sig_ScreenShareNotepads, this,
          [this](bool show) {
            if (QAbstractButton* notes = buttons_->button(kNotes))
              notes->setChecked(show);
          });
  connect(control, &ConfControlCenter::sig_OpenHotKey, this,
          &ConfScreenShareToolWidget::OpenHotKeys);
  connect(control, &ConfControlCenter::sig_SetHotKey, this,
          &ConfScreenShareToolWidget::OnSetHotKey);
}

void ConfScreenShareToolWidget::MoveToTopCenter() {
  if (isVisible())
    return;
  // The style sheets take effect at polishing and widen the buttons: the
  // bar is centred at the width it will be shown with.
  ensurePolished();
  adjustSize();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top());
  }
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  const bool auto_view =
      center && center->settings() &&
      center->settings()->screen_share.auto_view_others_share;
  if (IsOwnShare() || auto_view) {
    show();
    StartHideTimer();
  }
}

void ConfScreenShareToolWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size().width() == event->oldSize().width())
    return;
  // The primary screen's top centre, where MoveToTopCenter put it.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->geometry();
  move(area.left() + (area.width() - width()) / 2, y());
}

void ConfScreenShareToolWidget::SetButtonState(int id, bool on) {
  QAbstractButton* button = buttons_->button(id);
  if (!button)
    return;
  for (const StateTexts& texts : kStateTexts) {
    if (texts.id != id)
      continue;
    button->setChecked(on);
    button->setText(Tr(on ? texts.on_text : texts.off_text));
    button->setToolTip(Tr(on ? texts.on_tip : texts.off_tip));
  }
}

void ConfScreenShareToolWidget::SetApplySpeakState(bool on) {
  SetButtonState(kApplySpeak, on);
}

void ConfScreenShareToolWidget::SetApplyKeynoteState(bool on) {
  SetButtonState(kApplyKeynote, on);
}

void ConfScreenShareToolWidget::SetShareVideoState(bool on) {
  SetButtonState(kShareVideo, on);
  if (buttons_->button(kShareVideo)) {
    if (QAbstractButton* device = buttons_->button(kVideoDevice))
      device->setEnabled(on);
  }
}

void ConfScreenShareToolWidget::SetFullscreenState(bool on) {
  SetButtonState(kFullscreen, on);
}

void ConfScreenShareToolWidget::OnButtonClicked(int id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = center ? center->control_center() : nullptr;
  QAbstractButton* button = buttons_->button(id);
  if (!control || !button)
    return;
  const std::optional<QConfAttendee> self = SelfAttendee();
  auto popup = [button](CustomMenu* menu) {
    menu->PopupAt(button, kBottomCentre, kBottomCentre, QPoint(0, 0));
  };
  switch (id) {
    case kApplySpeak: {
      const bool apply = !(self && (HasFlag(*self, kAttendeeApplyingSpeak) ||
                                    HasFlag(*self, kAttendeeSpeaking)));
      // The button follows the room's answer, not the click.
      button->setChecked(!button->isChecked());
      if (const int error = control->ApplySpeak(apply)) {
        PromptError(
            apply ? QT_TRANSLATE_NOOP("QObject",
                                      "Apply speak failure! %1(Error code %2)")
                  : QT_TRANSLATE_NOOP(
                        "QObject", "Cancel speak failure! %1(Error code %2)"),
            error);
      }
      return;
    }
    case kAudioDevice:
      popup(new ConfAudioDeviceMenu(this));
      return;
    case kApplyKeynote: {
      const bool apply =
          !(self && (HasFlag(*self, kAttendeeApplyingKeynoteSpeaker) ||
                     HasFlag(*self, kAttendeeKeynoteSpeaker)));
      button->setChecked(!button->isChecked());
      if (const int error = control->ApplyKeynoteSpeaker(apply)) {
        PromptError(
            apply ? QT_TRANSLATE_NOOP(
                        "QObject",
                        "Apply keynote speaker operate failure! %1(Error code "
                        "%2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Cancel keynote speaker operate "
                                      "failure! %1(Error code %2)"),
            error);
      }
      return;
    }
    case kShareVideo: {
      const bool share = self && self->Get().video_closed();
      button->setChecked(!button->isChecked());
      if (const int error = control->ShareVideo(share)) {
        PromptError(
            share
                ? QT_TRANSLATE_NOOP("QObject",
                                    "Share video failure! %1(Error code %2)")
                : QT_TRANSLATE_NOOP(
                      "QObject", "Stop share video failure! %1(Error code %2)"),
            error);
      }
      return;
    }
    case kVideoDevice:
      popup(new ConfVideoDeviceMenu(this));
      return;
    case kParticipants:
      control->PopupParticipants(0, button->isChecked());
      return;
    case kNotes:
      control->ShowScreenShareNotepads(button->isChecked());
      return;
    case kControl:
      popup(new SSControlMenu(this));
      return;
    case kOption:
      popup(new SSOptionButton(sharer_, this));
      return;
    case kMore:
      popup(new SSMoreButton(sharer_, this));
      return;
    case kStopShare:
      StopOwnShare();
      return;
    case kFullscreen:
      control->ScreenShareViewFullScreen(button->isChecked());
      return;
    default:
      return;
  }
}

void ConfScreenShareToolWidget::StopOwnShare() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (ConfControlCenter* control = center ? center->control_center() : nullptr)
    control->ScreenShare(false);
}

void ConfScreenShareToolWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
}

void ConfScreenShareToolWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
}

void ConfScreenShareToolWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
}

void ConfScreenShareToolWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  StartHideTimer();
}

void ConfScreenShareToolWidget::StartHideTimer() {
  if (!hide_timer_) {
    hide_timer_ = new QTimer(this);
    hide_timer_->setSingleShot(true);
    connect(hide_timer_, &QTimer::timeout, this,
            &ConfScreenShareToolWidget::FoldToolBar);
  }
  hide_timer_->start(kHideDelayMs);
}

void ConfScreenShareToolWidget::FoldToolBar() {
  if (show_animation_)
    show_animation_->stop();
  if (!hide_animation_) {
    hide_animation_ = new QPropertyAnimation(this, "pos", this);
    hide_animation_->setDuration(kHideMs);
  }
  if (hide_animation_->state() == QAbstractAnimation::Running)
    return;
  hide_animation_->setEndValue(QPoint(x(), kFoldedStrip - height()));
  hide_animation_->start();
}

void ConfScreenShareToolWidget::enterEvent(QEvent* event) {
  QWidget::enterEvent(event);
  if (hide_timer_ && hide_timer_->isActive())
    hide_timer_->stop();
  if (hide_animation_)
    hide_animation_->stop();
  if (!show_animation_) {
    show_animation_ = new QPropertyAnimation(this, "pos", this);
    show_animation_->setDuration(kShowMs);
    show_animation_->setEndValue(QPoint(x(), 0));
  }
  if (show_animation_->state() == QAbstractAnimation::Running)
    return;
  show_animation_->start();
}

void ConfScreenShareToolWidget::closeEvent(QCloseEvent* event) {
  // The user cannot close the bar; its opener forgets it first.
  if (g_tool_widget == this) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void ConfScreenShareToolWidget::CloseWidget() {
  if (g_tool_widget == this)
    g_tool_widget = nullptr;
  close();
}

void ConfScreenShareToolWidget::OnPopupParticipants(int frame_index,
                                                    bool popup) {
  if (frame_index != 0)
    return;
  if (QAbstractButton* button = buttons_->button(kParticipants))
    button->setChecked(popup);
}

void ConfScreenShareToolWidget::OnDataOpChanged(bool enable) {
  if (enable || !IsOwnShare())
    return;
  // Told once: a second withdrawal finds the share over already.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center || !center->IsScreenShareOperator(sharer_))
    return;
  StopOwnShare();
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  Tr(QT_TRANSLATE_NOOP("QObject",
                                       "You have no data operation rights. "
                                       "The system has stopped your desktop "
                                       "sharing.")));
}

void ConfScreenShareToolWidget::OnCaptureError() {
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      Tr(QT_TRANSLATE_NOOP("QObject", "Screen acquisition error!")));
  StopOwnShare();
}

// --- Speaking, keynote speaker and own video. ---

void ConfScreenShareToolWidget::OnApplySpeakResult(
    int32_t result,
    const std::string& /*account*/,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool apply) {
  if (result != 0) {
    SetApplySpeakState(
        (new_flags & (kAttendeeSpeaking | kAttendeeApplyingSpeak)) != 0);
    return;
  }
  SetApplySpeakState(apply);
}

void ConfScreenShareToolWidget::OnSpeakStateChanged(const std::string& account,
                                                    uint32_t /*old_flags*/,
                                                    uint32_t /*new_flags*/,
                                                    bool on) {
  if (IsSelf(account))
    SetApplySpeakState(on);
}

void ConfScreenShareToolWidget::OnApplyKeynoteSpeakerResult(
    int32_t result,
    const std::string& /*account*/,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool apply) {
  if (result != 0) {
    SetApplyKeynoteState((new_flags & (kAttendeeKeynoteSpeaker |
                                       kAttendeeApplyingKeynoteSpeaker)) != 0);
    return;
  }
  SetApplyKeynoteState(apply);
}

void ConfScreenShareToolWidget::OnKeynoteSpeakerChanged(
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t /*new_flags*/,
    bool on) {
  if (IsSelf(account))
    SetApplyKeynoteState(on);
}

void ConfScreenShareToolWidget::OnShareVideoChanged(const std::string& account,
                                                    bool shared) {
  if (IsSelf(account))
    SetShareVideoState(shared);
}

// --- Remote control. ---

void ConfScreenShareToolWidget::OnRemoteControlRequest(
    const std::string& requester,
    const std::string& own_account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center || own_account != sharer_)
    return;
  if (center->remote_control_account().empty())
    center->set_remote_control_account(requester);
  if (center->remote_control_account() != requester) {
    // One request is answered at a time.
    if (Business* business = EngineBusiness())
      business->ReplyRemoteControl(requester, false);
    return;
  }
  if (question_open_)
    return;
  bool agree =
      center->settings() && center->settings()->screen_share.auto_accept;
  if (!agree) {
    question_open_ = true;
    const QPointer<ConfScreenShareToolWidget> alive(this);
    const int answer = MessageBoxWidget::Question(
        this, Tr(QT_TRANSLATE_NOOP("QObject", "Prompt")),
        Tr(QT_TRANSLATE_NOOP("QObject",
                             "%1 asked to control your desktop. Do you "
                             "agree?"))
            .arg(IsolatedPeerText(center->GetAccountDisplayName(requester))));
    if (!alive)
      return;
    question_open_ = false;
    agree = answer == MessageBoxWidget::kYes;
  }
  AnswerRemoteControl(requester, agree);
}

void ConfScreenShareToolWidget::AnswerRemoteControl(
    const std::string& requester,
    bool agree) {
  Business* business = EngineBusiness();
  const int error = business ? business->ReplyRemoteControl(requester, agree)
                             : kNotInRoomError;
  if (error == 0)
    return;
  // No answer will come for an answer that was not sent: the next
  // requester is asked again instead of being refused.
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (center->remote_control_account() == requester)
      center->set_remote_control_account(std::string());
  }
  PromptError(
      agree
          ? QT_TRANSLATE_NOOP("QObject",
                              "Allow remote control failure! %1(Error code %2)")
          : QT_TRANSLATE_NOOP(
                "QObject", "Reject remote control failure! %1(Error code %2)"),
      error);
}

void ConfScreenShareToolWidget::OnApplyRemoteControlResult(
    int32_t result,
    const std::string& /*account*/) {
  if (result != 0) {
    PromptError(
        QT_TRANSLATE_NOOP("QObject",
                          "Apply remote control failure! %1(Error code %2)"),
        result);
  }
}

void ConfScreenShareToolWidget::OnRemoteControlStopped(
    const std::string& controller,
    const std::string& sharer) {
  if (sharer == sharer_)
    PromptName(QT_TRANSLATE_NOOP("QObject", "%1 stops remote control!"),
               controller);
}

void ConfScreenShareToolWidget::OnRemoteControlStarted(
    int32_t result,
    const std::string& account,
    bool on) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center || account != center->remote_control_account())
    return;
  center->set_remote_control_account(std::string());
  if (result != 0) {
    PromptError(
        on ? QT_TRANSLATE_NOOP(
                 "QObject", "Allow remote control failure! %1(Error code %2)")
           : QT_TRANSLATE_NOOP(
                 "QObject", "Reject remote control failure! %1(Error code %2)"),
        result);
    return;
  }
  if (on) {
    PromptName(QT_TRANSLATE_NOOP("QObject",
                                 "%1 is controlling your desktop remotely!"),
               account);
  }
}

void ConfScreenShareToolWidget::OnRemoteControlAnswer(
    const std::string& requester,
    const std::string& sharer,
    bool agreed) {
  if (sharer != sharer_ || !IsSelf(requester))
    return;
  PromptName(agreed ? QT_TRANSLATE_NOOP(
                          "QObject", "%1 agrees to your request for control!")
                    : QT_TRANSLATE_NOOP(
                          "QObject", "%1 reject to your request for control!"),
             sharer);
}

void ConfScreenShareToolWidget::OnTakeBackRemoteControlResult(
    int32_t result,
    const std::string& /*account*/) {
  if (result != 0) {
    PromptError(
        QT_TRANSLATE_NOOP(
            "QObject", "Take back remote control failure! %1(Error code %2)"),
        result);
  }
}

void ConfScreenShareToolWidget::OnRemoteControlTakenBack(
    const std::string& controller,
    const std::string& sharer) {
  if (sharer == sharer_ && IsSelf(controller))
    PromptName(QT_TRANSLATE_NOOP("QObject", "%1 took back your control!"),
               sharer);
}

void ConfScreenShareToolWidget::OnAuthorizeRemoteControlResult(
    int32_t result,
    const std::string& account) {
  if (result == 0) {
    PromptName(
        QT_TRANSLATE_NOOP("QObject",
                          "You have authorized %1 to control your desktop!"),
        account);
  }
}

void ConfScreenShareToolWidget::OnRemoteControlGiven(
    const std::string& controller,
    const std::string& sharer) {
  if (sharer == sharer_ && IsSelf(controller))
    PromptName(QT_TRANSLATE_NOOP("QObject", "%1 gives you control!"), sharer);
}

// --- Hot keys. ---

void ConfScreenShareToolWidget::OpenHotKeys(bool open) {
  if (!open) {
    for (int type = 0; type < kHotkeyCount; ++type)
      RemoveHotKeyShortcut(type);
    return;
  }
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center || !center->settings())
    return;
  const HotKeySet& set = center->settings()->hot_keys.current_set();
  for (int type = 0; type < kHotkeyCount; ++type) {
    const HotKeyEntry& entry = set[static_cast<size_t>(type)];
    // An action the program leaves out gets no shortcut either.
    if (entry.state == HOTKEY_STATE_PROGRAM && !entry.key.isEmpty() &&
        !entry.unavailable) {
      AddHotKeyShortcut(type, entry.key);
    }
  }
}

void ConfScreenShareToolWidget::OnSetHotKey(HotkeyType type,
                                            HotkeyState state,
                                            QKeySequence key) {
  RemoveHotKeyShortcut(type);
  if (state == HOTKEY_STATE_PROGRAM && !key.isEmpty())
    AddHotKeyShortcut(type, key);
}

QShortcut* ConfScreenShareToolWidget::FindShortcut(int type) const {
  auto it = shortcuts_.find(type);
  return it == shortcuts_.end() ? nullptr : it->second;
}

void ConfScreenShareToolWidget::AddHotKeyShortcut(int type,
                                                  const QKeySequence& key) {
  QShortcut*& shortcut = shortcuts_[type];
  if (!shortcut) {
    shortcut = new QShortcut(this);
    shortcut->setProperty(kHotKeyTypeProperty, type);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this,
            &ConfScreenShareToolWidget::OnHotKeyActivated);
    // The primary frame's shortcut holds the same key while that frame is
    // shown; Qt gives each press to one of the two as ambiguous.
    connect(shortcut, &QShortcut::activatedAmbiguously, this,
            &ConfScreenShareToolWidget::OnHotKeyActivated);
  }
  shortcut->setKey(key);
}

void ConfScreenShareToolWidget::RemoveHotKeyShortcut(int type) {
  auto it = shortcuts_.find(type);
  if (it == shortcuts_.end())
    return;
  delete it->second;
  shortcuts_.erase(it);
}

void ConfScreenShareToolWidget::OnHotKeyActivated() {
  QObject* shortcut = sender();
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = center ? center->control_center() : nullptr;
  if (!shortcut || !control)
    return;
  control->ExecuteHotKey(
      static_cast<HotkeyType>(shortcut->property(kHotKeyTypeProperty).toInt()));
}

}  // namespace conf
