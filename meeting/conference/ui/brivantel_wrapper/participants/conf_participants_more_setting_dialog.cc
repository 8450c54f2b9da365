#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_menu_row.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_video_error_text.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/desktop_helpers.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

constexpr int kSeveralFramesNameWidth = 200;
constexpr int kOneFrameNameWidth = 150;
constexpr char kDeviceProperty[] = "dev_id";
constexpr char kFrameProperty[] = "screen_index";

uint32_t RoleCodeOf(const QConfAttendee& attendee) {
  return attendee.Get().role();
}

bool IsPrivilegedRecord(const QConfAttendee& attendee) {
  return ConfDataCenter::IsSpeechUnrestricted(attendee);
}

std::optional<QConfAttendee> OwnAttendeeRecord() {
  ConfDataCenter* center = ParticipantsCenter();
  if (Base* engine = center->GetEngine())
    return engine->GetOwnAttendee();
  return std::nullopt;
}

QLabel* MakePlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

}  // namespace

// static
void ConfParticipantsMoreSettingDialog::PopupFor(const std::string& account,
                                                 const QPoint& global) {
  // The anchor's top left, the menu below it to the right.
  constexpr int kTopLeftAnchor = 1;
  constexpr int kBelowRight = 9;
  auto* menu = new ConfParticipantsMoreSettingDialog(account);
  if (menu->actions().isEmpty()) {
    delete menu;
    return;
  }
  menu->PopupAt(QRect(global, QSize(1, 1)), kTopLeftAnchor, kBelowRight,
                QPoint(0, 0));
}

ConfParticipantsMoreSettingDialog::ConfParticipantsMoreSettingDialog(
    const std::string& account)
    : CustomMenu(nullptr), account_(account) {
  InitUI();
  ConfDataCenter* center = ParticipantsCenter();
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->AddObserver(this);
}

ConfParticipantsMoreSettingDialog::~ConfParticipantsMoreSettingDialog() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->RemoveObserver(this);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->RemoveObserver(this);
}

bool ConfParticipantsMoreSettingDialog::IsSelf() const {
  return ParticipantsCenter()->IsSelfAccount(account_);
}

void ConfParticipantsMoreSettingDialog::InitUI() {
  ConfDataCenter* center = ParticipantsCenter();
  const ConfTheme theme = center->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral(
                            "participants_more_setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  const std::optional<QConfAttendee> own = OwnAttendeeRecord();
  const std::optional<QConfAttendee> target = center->FindAttendee(account_);
  if (!own || !target)
    return;
  const bool self = IsSelf();
  const uint32_t own_role = RoleCodeOf(*own);
  const bool own_privileged = IsPrivilegedRecord(*own);
  const bool video_right = self || own_privileged || own_role == 1;
  center->GetAccountInfo(account_);
  const bool device_section = center->CanOperateAccount(account_) &&
                              !target->ListVideoDevices().empty();
  if (!device_section && !video_right)
    return;

  auto* menu_widget = new QWidget(this);
  menu_widget->setObjectName(QStringLiteral("menu_widget"));
  auto* menu_layout = new QVBoxLayout(menu_widget);
  menu_layout->setSpacing(0);
  menu_layout->setContentsMargins(5, 5, 5, 5);
  auto* scroll = new CustomScrollArea(menu_widget);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  content_ = new QWidget();
  grid_ = new QGridLayout(content_);
  grid_->setHorizontalSpacing(10);
  grid_->setVerticalSpacing(2);
  grid_->setContentsMargins(10, 5, 10, 5);
  actions_ = new QButtonGroup(content_);
  actions_->setExclusive(false);
  authorities_ = new QButtonGroup(content_);
  authorities_->setExclusive(false);
  videos_ = new QButtonGroup(content_);
  videos_->setExclusive(false);

  if (device_section)
    BuildDevicePanel(*target, video_right);

  // Which sections the own user gets for this target.
  bool authorities = false;
  bool remote = false;
  bool mute = video_right;
  if (self) {
    authorities = own_role != 1 && own_role != 6;
  } else if (own_role == 1) {
    authorities = true;
    remote = true;
  } else if (own_role == 6) {
    remote = own_privileged;
  } else {
    authorities = own_privileged;
    remote = own_privileged;
  }

  const std::optional<QConfRunState> state = center->GetRunState();
  const uint32_t run_flags = state ? state->Get().mode_flags() : 0;
  const uint32_t flags = target->Get().flags();
  const uint32_t target_role = RoleCodeOf(*target);
  if (authorities) {
    if (next_row_ > 0)
      AddSeparator();
    if (own_role != 1) {
      AddBox(kSpeakBox, QObject::tr("Speaker authority"),
             (flags & kAttendeeSpeakingBit) != 0);
      const bool keynote_held_by_other =
          (run_flags & kRunKeynoteModeBit) &&
          state->Get().keynote_speaker_model_oper() != account_;
      if (target_role != 6 && !keynote_held_by_other) {
        AddBox(kKeynoteBox, QObject::tr("Keynote speaker authority"),
               (flags & kAttendeeKeynoteBit) != 0);
      }
      if (!self && !IsPrivilegedRecord(*target) && state &&
          (!(run_flags & kRunFreeSpeechBit) ||
           (run_flags & kRunKeynoteModeBit) || target_role == 6)) {
        AddBox(kDataOperationBox, QObject::tr("Data operation authority"),
               (flags & kAttendeeDataOperationBit) != 0);
      }
      const uint32_t kind = target->Get().terminal_type();
      if (!self && state && (kind <= 2 || kind == 7)) {
        const bool sharing = (run_flags & kRunScreenShareBit) != 0;
        const bool target_shares =
            sharing && state->Get().screen_share_oper() == account_;
        if (!sharing || target_shares) {
          AddBox(kScreenShareBox, QObject::tr("Authorization screen share"),
                 target_shares);
        }
      }
      if (!self && target_role != 6 &&
          (!IsPrivilegedRecord(*target) || target_role == 2)) {
        AddBox(kTempAdministratorBox, QObject::tr("Temporary administrator"),
               target_role == 2);
      }
    }
    if (!self)
      AddAction(kKickoutAction, QObject::tr("Kickout"), true);
  }
  if (remote && !self) {
    if (next_row_ > 0)
      AddSeparator();
    if (own_role != 1) {
      AddAction(kRemoteSettingAction, QObject::tr("Remote setting"),
                IsWindowAvailable(ConfWindow::kRemoteParticipantSetting));
    }
    AddAction(kRemoteMonitorAction, QObject::tr("Remote monitor"),
              IsWindowAvailable(ConfWindow::kMonitoring));
  }
  if (mute) {
    if (next_row_ > 0)
      AddSeparator();
    AddBox(kLoudspeakerMuteBox, QObject::tr("Loudspeaker mute"),
           (flags & kAttendeeLoudspeakerMutedBit) != 0);
    AddBox(kMicrophoneMuteBox, QObject::tr("Microphone mute"),
           (flags & kAttendeeMicrophoneMutedBit) != 0);
  }

  scroll->setWidget(content_);
  menu_layout->addWidget(scroll);
  if (video_right) {
    grid_->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
        next_row_++, 0);
    setMaximumHeight(kMaximumHeight);
  }
  auto* action = new QWidgetAction(this);
  action->setDefaultWidget(menu_widget);
  action->setProperty("no_hide", true);
  addAction(action);
  setMinimumWidth(kMinimumWidth);

  connect(actions_, &QButtonGroup::idClicked, this,
          &ConfParticipantsMoreSettingDialog::OnActionClicked);
  connect(authorities_, &QButtonGroup::idToggled, this,
          &ConfParticipantsMoreSettingDialog::OnAuthorityToggled);
  connect(videos_, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked),
          this, &ConfParticipantsMoreSettingDialog::OnVideoCheckClicked);
  if (ConfControlCenter* control = ParticipantsControl()) {
    connect(control, &ConfControlCenter::sig_OpenVideoDevice, this,
            &ConfParticipantsMoreSettingDialog::OnOpenVideoDevice);
    connect(control, &ConfControlCenter::sig_CloseVideoDevice, this,
            &ConfParticipantsMoreSettingDialog::OnCloseVideoDevice);
  }
}

void ConfParticipantsMoreSettingDialog::BuildDevicePanel(
    const QConfAttendee& target,
    bool video_right) {
  ConfDataCenter* center = ParticipantsCenter();
  if (video_right) {
    auto* show = new QCheckBox(QObject::tr("Video device"), content_);
    show->setObjectName(QStringLiteral("show_video_check"));
    show->setChecked(true);
    authorities_->addButton(show, kVideoDeviceBox);
    grid_->addWidget(show, next_row_++, 0, 1, 2);
  }
  device_panel_ = new QWidget(content_);
  auto* panel = new QGridLayout(device_panel_);
  panel->setHorizontalSpacing(10);
  panel->setVerticalSpacing(2);
  panel->setContentsMargins(10, 0, 0, 0);
  panel->setColumnStretch(1, 1);
  const std::vector<int> frames = center->GetMainframeKeys();
  const std::vector<int> frame_list =
      frames.empty() ? std::vector<int>{0} : frames;
  ConfAccountInfo* info = center->GetAccountInfo(account_);
  int row = 0;
  auto make_box = [&](uint32_t device, int frame) {
    auto* box = new QCheckBox(device_panel_);
    box->setObjectName(QStringLiteral("video_check"));
    ConfAccountInfo::WindowEntry* entry =
        info ? info->FindDeviceWindow(device, frame, false) : nullptr;
    box->setChecked(entry && entry->view);
    box->setProperty(kDeviceProperty, device);
    box->setProperty(kFrameProperty, frame);
    videos_->addButton(box);
    return box;
  };
  for (const QVideoDeviceState& state : target.ListVideoDevices()) {
    const uint32_t device = state.Get().device_id();
    if (!ConfDataCenter::IsLocalVideoDevice(device))
      continue;
    const QString name =
        QString::fromStdString(target.GetVideoDeviceName(device));
    if (frame_list.size() > 1) {
      // The camera's name above one row per main frame.
      QLabel* label = MakePlainLabel(
          ElideText(font(), name, kSeveralFramesNameWidth), device_panel_);
      label->setToolTip(PlainToolTip(name));
      panel->addWidget(label, row++, 0, 1, 2);
      panel->addItem(new QSpacerItem(10, 0), row, 0);
      for (int frame : frame_list) {
        panel->addWidget(
            new ConfParticipantsMenuRow(QObject::tr("%1 screen").arg(frame + 1),
                                        make_box(device, frame), device_panel_),
            row++, 1);
      }
    } else {
      auto* entry = new ConfParticipantsMenuRow(
          ElideText(font(), name, kOneFrameNameWidth),
          make_box(device, frame_list.front()), device_panel_);
      entry->setToolTip(PlainToolTip(name));
      panel->addWidget(entry, row++, 0, 1, 2);
    }
  }
  grid_->addWidget(device_panel_, next_row_++, 0, 1, 2);
  device_panel_->show();
}

void ConfParticipantsMoreSettingDialog::AddEntry(const QString& label,
                                                 QAbstractButton* control) {
  grid_->addWidget(new ConfParticipantsMenuRow(label, control, content_),
                   next_row_++, 0, 1, 2);
}

void ConfParticipantsMoreSettingDialog::AddSeparator() {
  auto* bar = new QWidget(content_);
  bar->setObjectName(QStringLiteral("h_split_bar"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 1, 0, 0);
  grid_->addWidget(bar, next_row_++, 0, 1, 2);
}

QAbstractButton* ConfParticipantsMoreSettingDialog::AddBox(int id,
                                                           const QString& label,
                                                           bool checked) {
  auto* box = new QCheckBox(content_);
  box->setChecked(checked);
  authorities_->addButton(box, id);
  AddEntry(label, box);
  return box;
}

void ConfParticipantsMoreSettingDialog::AddAction(int id,
                                                  const QString& label,
                                                  bool available) {
  auto* button = new QPushButton(content_);
  button->setObjectName(QStringLiteral("menu_action_button"));
  if (!available) {
    button->setEnabled(false);
    button->setToolTip(UnavailableWindowToolTip());
  }
  actions_->addButton(button, id);
  AddEntry(label, button);
}

std::vector<QString> ConfParticipantsMoreSettingDialog::EntryTexts() const {
  std::vector<QString> texts;
  if (!grid_)
    return texts;
  auto collect = [&texts](QGridLayout* grid) {
    for (int i = 0; i < grid->count(); ++i) {
      QWidget* widget = grid->itemAt(i)->widget();
      if (auto* row = dynamic_cast<ConfParticipantsMenuRow*>(widget))
        texts.push_back(row->label()->text());
      else if (auto* label = qobject_cast<QLabel*>(widget))
        texts.push_back(label->text());
      else if (auto* box = qobject_cast<QCheckBox*>(widget);
               box && !box->text().isEmpty())
        texts.push_back(box->text());
    }
  };
  for (int i = 0; i < grid_->count(); ++i) {
    QWidget* widget = grid_->itemAt(i)->widget();
    if (widget == device_panel_ && device_panel_) {
      collect(static_cast<QGridLayout*>(device_panel_->layout()));
    } else if (auto* row = dynamic_cast<ConfParticipantsMenuRow*>(widget)) {
      texts.push_back(row->label()->text());
    } else if (auto* box = qobject_cast<QCheckBox*>(widget);
               box && !box->text().isEmpty()) {
      texts.push_back(box->text());
    }
  }
  return texts;
}

QAbstractButton* ConfParticipantsMoreSettingDialog::authority_box(
    int id) const {
  return authorities_ ? authorities_->button(id) : nullptr;
}

QAbstractButton* ConfParticipantsMoreSettingDialog::action_button(
    int id) const {
  return actions_ ? actions_->button(id) : nullptr;
}

QAbstractButton* ConfParticipantsMoreSettingDialog::video_box(
    uint32_t device,
    int frame_index) const {
  if (!videos_)
    return nullptr;
  for (QAbstractButton* box : videos_->buttons()) {
    if (box->property(kDeviceProperty).toUInt() == device &&
        box->property(kFrameProperty).toInt() == frame_index)
      return box;
  }
  return nullptr;
}

void ConfParticipantsMoreSettingDialog::SetBox(int id, bool checked) {
  if (QAbstractButton* box = authority_box(id))
    box->setChecked(checked);
}

void ConfParticipantsMoreSettingDialog::OnActionClicked(int id) {
  QAbstractButton* button = action_button(id);
  if (!button || !button->isEnabled())
    return;
  if (id == kKickoutAction) {
    if (ConfControlCenter* control = ParticipantsControl())
      emit control->sig_KickoutAccount(account_);
  } else if (id == kRemoteSettingAction) {
    ParticipantsCenter()->ShowRemoteSettingDialog(account_);
  }
  if (id == kRemoteMonitorAction)
    ConfDataCenter::GetInstance(true)->ShowMonitorWindow(account_);
}

void ConfParticipantsMoreSettingDialog::OnAuthorityToggled(int id,
                                                           bool checked) {
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  const bool self = IsSelf();
  switch (id) {
    case kVideoDeviceBox:
      if (device_panel_)
        device_panel_->setVisible(checked);
      return;
    case kSpeakBox:
      if (self)
        control->ApplySpeak(checked);
      else
        control->AuthorizeSpeak(account_, checked);
      return;
    case kKeynoteBox:
      if (self)
        control->ApplyKeynoteSpeaker(checked);
      else
        control->AuthorizeKeynoteSpeaker(account_, checked);
      return;
    case kDataOperationBox:
      if (!self)
        control->AuthorizeDataOperation(account_, checked);
      return;
    case kScreenShareBox: {
      if (self)
        return;
      const std::optional<QConfAttendee> target =
          ParticipantsCenter()->FindAttendee(account_);
      // Sharing the screen takes the data-operation right.
      if (checked && target &&
          !(target->Get().flags() & kAttendeeDataOperationBit))
        control->AuthorizeDataOperation(account_, true);
      control->AuthorizeScreenShare(account_, checked);
      return;
    }
    case kTempAdministratorBox:
      if (!self)
        control->SetTempAdministrator(account_, checked);
      return;
    case kLoudspeakerMuteBox:
      if (self)
        control->AudioOutputMute(checked);
      else
        control->MuteAccountSpeaker(account_, checked);
      return;
    case kMicrophoneMuteBox:
      if (!self) {
        control->MuteAccountMicrophone(account_, checked);
        return;
      }
      // The room's all-mute may forbid opening the own microphone; the
      // control center has warned then.
      if (!checked && !control->CheckRoomAllMute()) {
        SetBox(kMicrophoneMuteBox, true);
        return;
      }
      control->AudioInputMute(checked, true);
      return;
    default:
      return;
  }
}

void ConfParticipantsMoreSettingDialog::OnVideoCheckClicked(
    QAbstractButton* box) {
  ConfControlCenter* control = ParticipantsControl();
  if (!box || !control)
    return;
  const uint32_t device = box->property(kDeviceProperty).toUInt();
  const int frame = box->property(kFrameProperty).toInt();
  if (!box->isChecked()) {
    control->CloseVideoInWindow(account_, device, frame, 0);
    return;
  }
  const int result = control->OpenAccountVideo(account_, device, frame, 0);
  if (result == 0)
    return;
  box->setChecked(false);
  MessagePromptWidget::Prompt(QObject::tr("Error"), GetVideoErrorText(result),
                              kPromptMs, QString(), QString(), nullptr);
}

void ConfParticipantsMoreSettingDialog::OnOpenVideoDevice(
    std::string account,
    vv::DeviceIdentity device,
    int frame_index) {
  if (account != account_)
    return;
  if (QAbstractButton* box = video_box(device.value, frame_index))
    box->setChecked(true);
}

void ConfParticipantsMoreSettingDialog::OnCloseVideoDevice(
    std::string account,
    vv::DeviceIdentity device,
    int frame_index) {
  if (account != account_)
    return;
  if (QAbstractButton* box = video_box(device.value, frame_index))
    box->setChecked(false);
}

// --- The room.

void ConfParticipantsMoreSettingDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts) {
    if (account == account_) {
      close();
      return;
    }
  }
}

void ConfParticipantsMoreSettingDialog::OnApplyKeynoteSpeakerResult(
    int32_t,
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kKeynoteBox, (new_flags & kAttendeeKeynoteBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnAuthorizeKeynoteSpeakerResult(
    int32_t,
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kKeynoteBox, (new_flags & kAttendeeKeynoteBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnKeynoteSpeakerChanged(
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kKeynoteBox, (new_flags & kAttendeeKeynoteBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnApplySpeakResult(
    int32_t,
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kSpeakBox, (new_flags & kAttendeeSpeakingBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnAuthorizeSpeakResult(
    int32_t,
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kSpeakBox, (new_flags & kAttendeeSpeakingBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnSpeakStateChanged(
    const std::string& account,
    uint32_t,
    uint32_t new_flags,
    bool) {
  if (account == account_)
    SetBox(kSpeakBox, (new_flags & kAttendeeSpeakingBit) != 0);
}

void ConfParticipantsMoreSettingDialog::OnSetTempAdministratorResult(
    int32_t result,
    const std::string& account,
    uint32_t,
    uint32_t,
    bool grant) {
  if (account == account_)
    SetBox(kTempAdministratorBox, result == 0 ? grant : !grant);
}

void ConfParticipantsMoreSettingDialog::OnTempAdministratorChanged(
    const std::string& account,
    uint32_t,
    uint32_t,
    bool granted) {
  if (account == account_)
    SetBox(kTempAdministratorBox, granted);
}

void ConfParticipantsMoreSettingDialog::OnShareVideoChanged(
    const std::string& account,
    bool) {
  if (account == account_)
    close();
}

void ConfParticipantsMoreSettingDialog::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>&,
    const std::vector<QVideoDeviceState>&,
    uint32_t,
    uint32_t) {
  if (account == account_)
    close();
}

void ConfParticipantsMoreSettingDialog::OnMuteAccountResult(
    int32_t result,
    const std::string& target,
    bool microphone,
    bool mute) {
  if (target != account_ || IsSelf() || result == 0)
    return;
  SetBox(microphone ? kMicrophoneMuteBox : kLoudspeakerMuteBox, !mute);
  const char* format =
      microphone
          ? (mute ? QT_TRANSLATE_NOOP("QObject",
                                      "Microphone mute failure! %1(Error "
                                      "code %2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Microphone open failure! %1(Error "
                                      "code %2)"))
          : (mute ? QT_TRANSLATE_NOOP("QObject",
                                      "Loudspeaker mute failure! %1(Error "
                                      "code %2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Loudspeaker open failure! %1(Error "
                                      "code %2)"));
  ShowToast(ErrorCodeText(format, result), nullptr, kToastMs);
}

void ConfParticipantsMoreSettingDialog::OnMutedByAdministrator(
    const std::string&,
    const std::string& own_account,
    bool microphone,
    bool mute) {
  if (own_account == account_)
    SetBox(microphone ? kMicrophoneMuteBox : kLoudspeakerMuteBox, mute);
}

void ConfParticipantsMoreSettingDialog::OnVideoDeviceChanged(
    vv::DeviceIdentity,
    bool,
    int,
    vv::DeviceIdentity,
    vv::DeviceIdentity) {
  if (IsSelf())
    close();
}

}  // namespace conf
