#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_operation_page.h"

#include <optional>
#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_video_setting_page_parts.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_target.h"

namespace conf {
namespace {

constexpr uint32_t kSpeakFlag = 1u << 1;
constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;
constexpr uint32_t kSpeakerMutedFlag = 1u << 18;
constexpr uint32_t kKeynoteFlag = 1u << 20;
constexpr uint32_t kTempAdministratorRole = 2;

ConfControlCenter* OperationControl() {
  return ConfDataCenter::GetInstance(true)->control_center();
}

}  // namespace

ConfMoreVideoSettingOperationPage::ConfMoreVideoSettingOperationPage(
    ConfMoreVideoSettingTarget* dialog,
    QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  InitUI();
}

ConfMoreVideoSettingOperationPage::~ConfMoreVideoSettingOperationPage() =
    default;

std::vector<ConfMoreVideoSettingOperationPage::Row>
ConfMoreVideoSettingOperationPage::RowsFor(const QConfAttendee* own,
                                           const QConfAttendee* target,
                                           bool own_target) {
  const bool privileged =
      own && IsPrivilegedAttendee(own->Get().role(), own->Get().flags());
  const uint32_t target_flags = target ? target->Get().flags() : 0;
  const uint32_t target_role = target ? target->Get().role() : 0;
  std::vector<Row> rows;
  if (privileged || own_target) {
    rows.push_back(Row::kSpeakAuthority);
    rows.push_back(Row::kKeynoteAuthority);
    if (!own_target) {
      if (!IsPrivilegedAttendee(target_role, target_flags) ||
          target_role == kTempAdministratorRole) {
        rows.push_back(Row::kTempAdministrator);
      }
      rows.push_back(Row::kKickout);
    }
  }
  if (privileged && !own_target) {
    rows.push_back(Row::kSeparator);
    rows.push_back(Row::kRemoteSetting);
    rows.push_back(Row::kRemoteMonitor);
  }
  if (privileged || own_target) {
    rows.push_back(Row::kSeparator);
    rows.push_back(Row::kOutputMute);
    rows.push_back(Row::kInputMute);
  }
  return rows;
}

void ConfMoreVideoSettingOperationPage::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string self = center->GetSelfAccount();
  const std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : center->FindAttendee(self);
  const std::optional<QConfAttendee> target =
      center->FindAttendee(dialog_->GetAccount());
  own_target_ = center->IsSelfAccount(dialog_->GetAccount());
  const uint32_t target_flags = target ? target->Get().flags() : 0;
  const uint32_t target_role = target ? target->Get().role() : 0;

  checks_ = new QButtonGroup(this);
  checks_->setExclusive(false);
  connect(checks_, &QButtonGroup::idToggled, this,
          &ConfMoreVideoSettingOperationPage::OnAuthorityToggled);
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(false);
  connect(buttons, &QButtonGroup::idClicked, this,
          &ConfMoreVideoSettingOperationPage::OnButtonClicked);

  auto* grid = new QGridLayout(this);
  grid->setSpacing(10);
  grid->setContentsMargins(20, 20, 20, 20);
  int line = 0;
  auto add_check = [&](const QString& label, int id, const char* name,
                       bool checked) {
    grid->addWidget(new QLabel(label, this), line, 0);
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    checks_->addButton(box, id);
    grid->addWidget(box, line++, 1, Qt::AlignRight);
  };
  auto add_button = [&](const QString& label, int id, const char* name,
                        std::optional<ConfWindow> window) {
    grid->addWidget(new QLabel(label, this), line, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    if (window && !IsWindowAvailable(*window)) {
      button->setEnabled(false);
      button->setToolTip(UnavailableWindowToolTip());
    }
    buttons->addButton(button, id);
    grid->addWidget(button, line++, 1, Qt::AlignRight);
  };

  for (Row row : RowsFor(own ? &*own : nullptr, target ? &*target : nullptr,
                         own_target_)) {
    switch (row) {
      case Row::kSpeakAuthority:
        add_check(QObject::tr("Speaker authority"), kSpeakAuthority,
                  "speak_auth_checkbox", (target_flags & kSpeakFlag) != 0);
        break;
      case Row::kKeynoteAuthority:
        add_check(QObject::tr("Keynote speaker authority"), kKeynoteAuthority,
                  "keynote_auth_checkbox", (target_flags & kKeynoteFlag) != 0);
        break;
      case Row::kTempAdministrator:
        add_check(QObject::tr("Temporary administrator"), kTempAdministrator,
                  "admin_auth_checkbox", target_role == kTempAdministratorRole);
        break;
      case Row::kKickout:
        add_button(QObject::tr("Kickout"), kKickout, "kickout_button",
                   std::nullopt);
        break;
      case Row::kSeparator:
        grid->addWidget(MakeSplitBar(this), line++, 0, 1, 2);
        break;
      case Row::kRemoteSetting:
        add_button(QObject::tr("Remote setting"), kRemoteSetting,
                   "remote_setting_button",
                   ConfWindow::kRemoteParticipantSetting);
        break;
      case Row::kRemoteMonitor:
        add_button(QObject::tr("Remote monitor"), kRemoteMonitor,
                   "remote_monitor_button", ConfWindow::kMonitoring);
        break;
      case Row::kOutputMute:
        add_check(QObject::tr("Loudspeaker mute"), kOutputMute,
                  "output_mute_checkbox",
                  (target_flags & kSpeakerMutedFlag) != 0);
        break;
      case Row::kInputMute:
        add_check(QObject::tr("Microphone mute"), kInputMute,
                  "input_mute_checkbox",
                  (target_flags & kMicrophoneMutedFlag) != 0);
        break;
    }
  }
  grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), line,
      0);
}

void ConfMoreVideoSettingOperationPage::OnAuthorityToggled(int id,
                                                           bool checked) {
  ConfControlCenter* control = OperationControl();
  if (!control)
    return;
  const std::string account = dialog_->GetAccount();
  switch (id) {
    case kSpeakAuthority:
      if (own_target_)
        control->ApplySpeak(checked);
      else
        control->AuthorizeSpeak(account, checked);
      break;
    case kKeynoteAuthority:
      if (own_target_)
        control->ApplyKeynoteSpeaker(checked);
      else
        control->AuthorizeKeynoteSpeaker(account, checked);
      break;
    case kTempAdministrator:
      if (!own_target_)
        control->SetTempAdministrator(account, checked);
      break;
    case kOutputMute:
      if (own_target_)
        control->AudioOutputMute(checked);
      else
        control->MuteAccountSpeaker(account, checked);
      break;
    case kInputMute:
      if (!own_target_) {
        control->MuteAccountMicrophone(account, checked);
      } else if (!checked && !control->CheckRoomAllMute()) {
        // The control center has warned; the microphone stays muted, and
        // so does the box (without asking to mute once more).
        if (QAbstractButton* box = checks_->button(kInputMute)) {
          const QSignalBlocker block(checks_);
          box->setChecked(true);
        }
      } else {
        control->AudioInputMute(checked, true);
      }
      break;
    default:
      break;
  }
}

void ConfMoreVideoSettingOperationPage::OnButtonClicked(int id) {
  ConfControlCenter* control = OperationControl();
  if (!control)
    return;
  switch (id) {
    case kKickout:
      emit control->sig_KickoutAccount(dialog_->GetAccount());
      break;
    case kRemoteMonitor:
      ConfDataCenter::GetInstance(true)->ShowMonitorWindow(
          dialog_->GetAccount());
      break;
    case kRemoteSetting:
      ConfDataCenter::GetInstance(true)->ShowRemoteSettingDialog(
          dialog_->GetAccount());
      break;
    default:
      break;
  }
}

}  // namespace conf
