#include "meeting/conference/ui/brivantel_wrapper/conf_login_progress_dialog.h"

#include <QCryptographicHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int32_t kNoAccount = -10560;
constexpr int32_t kEnterWaitingRoom = -2043;
constexpr int32_t kEnterWait = -2005;

}  // namespace

ConfLoginProgressDialog::ConfLoginProgressDialog(
    ConfCheckUpgradeDialog::Options upgrade_check)
    : upgrade_check_(std::move(upgrade_check)) {
  InitUI();
}

ConfLoginProgressDialog::~ConfLoginProgressDialog() = default;

void ConfLoginProgressDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const StartupParameters& parameters = *data_center->parameters();
  SetDialogTitle(QObject::tr("Conference login"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setMinimumSize(460, 215);
  ApplyGeneralStyleSheet();

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  wait_label_ = new QLabel(workspace);
  wait_label_->setObjectName("wait_label");
  wait_label_->setFixedSize(50, 50);
  wait_movie_ = new QMovie(
      data_center->theme().GetThemeImagePath("mainframe/loading.gif"), {},
      wait_label_);
  wait_movie_->setScaledSize(QSize(50, 50));
  wait_label_->setMovie(wait_movie_);
  wait_label_->hide();
  int row = 0;
  grid->addWidget(wait_label_, row++, 0, 1, 2, Qt::AlignCenter);
  if (parameters.check_nickname) {
    auto* label = new QLabel(QObject::tr("Account nickname:"), workspace);
    label->setObjectName("nickname_label");
    nickname_edit_ = new QLineEdit(workspace);
    nickname_edit_->setObjectName("nickname_edit");
    nickname_edit_->setText(QString::fromStdString(parameters.account_name));
    grid->addWidget(label, row, 0);
    grid->addWidget(nickname_edit_, row++, 1);
  }
  if (parameters.room_password.empty()) {
    auto* label = new QLabel(QObject::tr("Conference password:"), workspace);
    label->setObjectName("psw_label");
    password_edit_ = new QLineEdit(workspace);
    password_edit_->setObjectName("psw_edit");
    password_edit_->setEchoMode(QLineEdit::Password);
    grid->addWidget(label, row, 0);
    grid->addWidget(password_edit_, row++, 1);
  }
  layout->addLayout(grid);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  save_button_ = new QPushButton(QObject::tr("Enter_conf"), workspace);
  save_button_->setObjectName("save_btn");
  save_button_->setDefault(true);
  save_button_->hide();
  auto* cancel_button = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel_button->setObjectName("cancel_btn");
  buttons->addWidget(save_button_);
  buttons->addWidget(cancel_button);
  layout->addLayout(buttons);
  connect(save_button_, &QPushButton::clicked, this,
          &ConfLoginProgressDialog::slot_Login, Qt::QueuedConnection);
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);

  // The work starts once exec() runs the dialog's own loop.
  connect(this, &ConfLoginProgressDialog::sig_Upgrade, this,
          &ConfLoginProgressDialog::slot_Upgrade, Qt::QueuedConnection);
  connect(this, &ConfLoginProgressDialog::sig_Login, this,
          &ConfLoginProgressDialog::slot_Login, Qt::QueuedConnection);
  emit sig_Upgrade();
}

void ConfLoginProgressDialog::SetWaiting(bool waiting) {
  wait_label_->setVisible(waiting);
  if (waiting)
    wait_movie_->start();
  else
    wait_movie_->stop();
  if (nickname_edit_)
    nickname_edit_->setEnabled(!waiting);
  if (password_edit_)
    password_edit_->setEnabled(!waiting);
  save_button_->setEnabled(!waiting);
  adjustSize();
}

void ConfLoginProgressDialog::slot_Upgrade() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  if (data_center->parameters()->upgrade_server.empty()) {
    ShowLoginForm();
    return;
  }
  check_dialog_ = new ConfCheckUpgradeDialog(this, upgrade_check_);
  connect(check_dialog_, &ConfCheckUpgradeDialog::sig_CheckUpgrade, this,
          &ConfLoginProgressDialog::slot_CheckUpgrade);
  const int result = check_dialog_->StartCheck();
  if (result == 0) {
    SetDialogTitle(QObject::tr("Checking for upgrade, please wait."));
    SetWaiting(true);
    return;
  }
  // A check that cannot start must not keep the user out of the room, but
  // it should not vanish without a trace either.
  BRIVANTEL_LOG(LOG_ERROR) << "start the upgrade check failure, code " << result
                           << ", login goes on";
  check_dialog_->close();
  ShowLoginForm();
}

void ConfLoginProgressDialog::slot_CheckUpgrade(bool start_upgrade,
                                                bool need_upgrade) {
  if (start_upgrade || need_upgrade) {
    reject();
    return;
  }
  SetDialogTitle(QObject::tr("Conference login"));
  SetWaiting(false);
  ShowLoginForm();
}

void ConfLoginProgressDialog::ShowLoginForm() {
  const StartupParameters& parameters =
      *ConfDataCenter::GetInstance(true)->parameters();
  const bool needs_input = parameters.room_password.empty();
  if (needs_input)
    SetDialogTitle(QObject::tr("Please input conference room password."));
  if (!parameters.check_nickname && !needs_input) {
    emit sig_Login();
    return;
  }
  save_button_->show();
  adjustSize();
}

void ConfLoginProgressDialog::slot_Login() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  StartupParameters& parameters = *data_center->parameters();
  if (parameters.account.empty()) {
    ShowEntryError(kNoAccount);
    return;
  }
  if (parameters.room_password.empty()) {
    const QString typed = password_edit_ ? password_edit_->text() : QString();
    parameters.room_password =
        QCryptographicHash::hash(typed.toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    parameters.room_password_md5 = true;
  }
  if (parameters.check_nickname) {
    const QString nickname =
        nickname_edit_ ? nickname_edit_->text() : QString();
    if (nickname.isEmpty()) {
      MessageBoxWidget::Critical(
          this, QObject::tr("Error"),
          QObject::tr("Account nickname cannot be empty!"));
      return;
    }
    parameters.account_name = nickname.toStdString();
  } else if (parameters.account_name.empty()) {
    parameters.account_name = parameters.account;
  }
  ConfControlCenter* control_center = data_center->control_center();
  const int result =
      control_center ? control_center->EnterConferenceRoom(parameters.room_id)
                     : -2000;
  if (result != 0) {
    ShowEntryError(result);
    return;
  }
  SetDialogTitle(QObject::tr("Entering the conference room, please wait."));
  SetWaiting(true);
}

void ConfLoginProgressDialog::slot_Cancel() {
  reject();
}

void ConfLoginProgressDialog::ShowEntryError(int32_t code) {
  MessageBoxWidget::Critical(this, QObject::tr("Error"),
                             EntryFailureText(code));
  reject();
}

bool ConfLoginProgressDialog::AllowEscapeClose() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  if (ConfControlCenter* control_center = data_center->control_center())
    control_center->CancelCheckUpgrade();
  LeaveConference();
  return true;
}

void ConfLoginProgressDialog::OnEnterConference(int32_t result) {
  switch (result) {
    case 0:
      accept();
      return;
    case kEnterWaitingRoom:
      enter_waiting_room_ = true;
      accept();
      return;
    case kEnterWait:
      return;
    default:
      ShowEntryError(result);
  }
}

}  // namespace conf
