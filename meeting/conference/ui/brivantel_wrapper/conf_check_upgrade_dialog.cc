/*
 * Asks the upgrade server about the installed product and offers to start the upgrader. StartCheck
 * connects with this dialog as the listener, OnConnected sends the product and build, and
 * OnUpgradeInfo fills in the answer and keeps the values that slot_Upgrade later hands to the
 * launcher. A single-shot timer covers the whole wait from connecting to the answer. The outcome
 * goes out through sig_CheckUpgrade, whose first argument says whether the upgrader was started
 * and whose second is need_upgrade_.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_check_upgrade_dialog.h"

#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/desktop_helpers.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// StartCheck returns this when there is no configuration or no product id; other results come from
// Connect.
constexpr int kNoProductId = -10690;

// Dotted build numbers compared part by part, missing parts counting as 0.
// A text that is not such a number (an empty one included) never makes an
// upgrade compulsory.
bool IsBuildBelow(const std::string& build, const std::string& minimum) {
  int build_end = 0;
  int minimum_end = 0;
  const QString build_text = QString::fromStdString(build);
  const QString minimum_text = QString::fromStdString(minimum);
  const QVersionNumber have =
      QVersionNumber::fromString(build_text, &build_end);
  const QVersionNumber need =
      QVersionNumber::fromString(minimum_text, &minimum_end);
  // The end positions reject trailing text: "4.2-beta" parses as 4.2 but stops at 3 of 8
  // characters, so the comparison is refused.
  if (have.isNull() || need.isNull() || build_end != build_text.size() ||
      minimum_end != minimum_text.size()) {
    return false;
  }
  // Normalizing drops trailing zeros; without it 4.2 would count as below 4.2.0. Parts compare as
  // numbers, so 4.9 is below 4.10.
  return QVersionNumber::compare(have.normalized(), need.normalized()) < 0;
}

// May be null, so callers fall back to empty strings or give up.
const ConfConferenceConfig* Config() {
  const ConfFolders* folders = ConfDataCenter::GetInstance(true)->folders();
  return folders ? &folders->config() : nullptr;
}

}  // namespace

ConfCheckUpgradeDialog::ConfCheckUpgradeDialog(QWidget* parent, Options options)
    : CustomDialog(parent), options_(std::move(options)) {
  InitUI();
}

ConfCheckUpgradeDialog::~ConfCheckUpgradeDialog() {
  // The connection holds this dialog as its listener, so it is cut before the dialog goes away.
  if (upgrade_) {
    upgrade_->Disconnect();
    upgrade_.reset();
  }
}

void ConfCheckUpgradeDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  SetTitle(QObject::tr("Check upgrade"));
  setWindowTitle(QObject::tr("Check upgrade"));
  // With this attribute accept() and reject() also delete the dialog, so it must live on the heap
  // and nobody may keep a plain pointer past its closing.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(400, 680);
  const QString style = data_center->theme().LoadStyleSheet("general.qss");
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout;
  grid->setSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  const ConfConferenceConfig* config = Config();
  auto* current_label = new QLabel(
      QString::fromStdString(config ? config->product_version : std::string()),
      workspace);
  current_label->setObjectName("current_ver_label");
  grid->addWidget(new QLabel(QObject::tr("Current version:"), workspace), 0, 0);
  grid->addWidget(current_label, 0, 1);
  latest_label_ = new QLabel(workspace);
  latest_label_->setObjectName("latest_ver_label");
  grid->addWidget(new QLabel(QObject::tr("Latest version:"), workspace), 1, 0);
  grid->addWidget(latest_label_, 1, 1);
  tip_label_ = new QLabel(workspace);
  tip_label_->setObjectName("tip_label");
  tip_label_->setWordWrap(true);
  grid->addWidget(tip_label_, 2, 0, 1, 2);
  description_edit_ = new QTextEdit(workspace);
  description_edit_->setObjectName("desc_edit");
  description_edit_->setReadOnly(true);
  grid->addWidget(description_edit_, 3, 0, 1, 2);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  save_button_ = new QPushButton(QObject::tr("Upgrade now"), workspace);
  save_button_->setObjectName("save_btn");
  save_button_->setDefault(true);
  auto* cancel_button = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel_button->setObjectName("cancel_btn");
  buttons->addWidget(save_button_);
  buttons->addWidget(cancel_button);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(save_button_, &QPushButton::clicked, this,
          &ConfCheckUpgradeDialog::slot_Upgrade);
  connect(cancel_button, &QPushButton::clicked, this,
          &ConfCheckUpgradeDialog::slot_Cancel);

  if (ConfControlCenter* control_center = data_center->control_center()) {
    connect(control_center, &ConfControlCenter::sig_CancelCheckUpgrade, this,
            &ConfCheckUpgradeDialog::slot_CancelCheckUpgrade);
  }
  // A timeout takes the same path as the Cancel button.
  check_timer_ = new QTimer(this);
  check_timer_->setSingleShot(true);
  connect(check_timer_, &QTimer::timeout, this,
          &ConfCheckUpgradeDialog::slot_Cancel);
}

int ConfCheckUpgradeDialog::StartCheck() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const ConfConferenceConfig* config = Config();
  if (!config || config->product_id.empty())
    return kNoProductId;
  // A repeated check cuts the old connection before replacing it, so only the newest one is in
  // use.
  if (upgrade_)
    upgrade_->Disconnect();
  upgrade_ =
      std::make_unique<cp_upgrade::Upgrade>(data_center->gateway(), this);
  const int result =
      upgrade_->Connect(data_center->parameters()->upgrade_server);
  // The timer runs and the button is locked only once Connect has accepted the request; on any
  // other result no check is pending and the caller must act on the returned code.
  if (result == 0) {
    check_timer_->start(options_.check_time_ms);
    SetUpgradeEnabled(true);
  }
  return result;
}

// The argument means busy: true greys out the upgrade button, false frees it.
void ConfCheckUpgradeDialog::SetUpgradeEnabled(bool busy) {
  save_button_->setEnabled(!busy);
}

// Leaves the dialog open; callers that want it gone call reject() themselves.
void ConfCheckUpgradeDialog::EndCheckWithoutUpgrade() {
  check_timer_->stop();
  SetUpgradeEnabled(false);
  emit sig_CheckUpgrade(false, need_upgrade_);
}

void ConfCheckUpgradeDialog::OnConnected(int32_t result) {
  // The failure paths keep upgrade_ alive, since this call comes from that object; the destructor
  // releases it.
  if (result != 0 || !upgrade_) {
    EndCheckWithoutUpgrade();
    reject();
    return;
  }
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const ConfConferenceConfig* config = Config();
  // Zero means only that the request went out. The timer keeps running until OnUpgradeInfo brings
  // the answer.
  const int sent = upgrade_->GetUpgradeInfo(
      data_center->parameters()->account_org_id,
      config ? config->product_id : std::string(),
      config ? config->product_build_version : std::string());
  if (sent != 0) {
    EndCheckWithoutUpgrade();
    reject();
  }
}

void ConfCheckUpgradeDialog::OnDisconnected(int32_t /*error*/) {
  EndCheckWithoutUpgrade();
}

void ConfCheckUpgradeDialog::OnUpgradeInfo(
    int32_t result,
    uint64_t /*org_id*/,
    const std::string& /*product_id*/,
    uint32_t /*type_1*/,
    uint32_t /*type_2*/,
    const std::string& build_version,
    const std::string& display_version,
    const std::string& info_build_version,
    const std::string& min_build_version,
    const std::string& description,
    const std::string& download_info,
    uint64_t /*id_1*/,
    uint64_t /*id_2*/) {
  // Stopped first, so that a timeout cannot close the dialog while the user reads the result.
  check_timer_->stop();
  SetUpgradeEnabled(false);
  if (result != 0) {
    emit sig_CheckUpgrade(false, need_upgrade_);
    reject();
    return;
  }
  // Build 4.1.9 with minimum 4.2 makes the upgrade compulsory. The flag is only ever raised here,
  // and it goes out with later signals even if the user cancels.
  if (IsBuildBelow(build_version, min_build_version))
    need_upgrade_ = true;
  latest_label_->setText(QString::fromStdString(display_version));
  tip_label_->setText(
      need_upgrade_
          ? QObject::tr("The current product must be upgraded to log in.")
          : QObject::tr("The current product has a new version to update."));
  description_edit_->setText(QString::fromStdString(description));
  // The texts are set before this point so that adjustSize measures the final content, and
  // centering follows because it depends on the new size.
  setModal(true);
  adjustSize();
  QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
  CenterWidget(this, anchor);
  target_build_version_ = info_build_version;
  download_info_ = download_info;
}

void ConfCheckUpgradeDialog::slot_Upgrade() {
  const ConfConferenceConfig* config = Config();
  // An empty launcher counts as a failed start. The dialog then stays open after the error
  // message, and the user can try again or cancel.
  const bool started =
      options_.launch_upgrader &&
      options_.launch_upgrader(config ? config->product_id : std::string(),
                               target_build_version_, download_info_);
  if (started) {
    emit sig_CheckUpgrade(true, need_upgrade_);
    accept();
    return;
  }
  MessageBoxWidget::Critical(this, QObject::tr("Error"),
                             QObject::tr("Start the upgrade program failure!"));
}

// Ends the check and reports that no upgrade was started, but does not close the dialog itself;
// slot_Cancel shares it and adds the reject().
bool ConfCheckUpgradeDialog::AllowEscapeClose() {
  if (upgrade_) {
    upgrade_->Disconnect();
    upgrade_.reset();
  }
  emit sig_CheckUpgrade(false, need_upgrade_);
  return true;
}

void ConfCheckUpgradeDialog::slot_Cancel() {
  AllowEscapeClose();
  reject();
}

// Cancelled from the control center: unlike slot_Cancel, this emits no sig_CheckUpgrade of its own
// and leaves the disconnected object to the destructor.
void ConfCheckUpgradeDialog::slot_CancelCheckUpgrade() {
  if (upgrade_)
    upgrade_->Disconnect();
  reject();
}

}  // namespace conf
