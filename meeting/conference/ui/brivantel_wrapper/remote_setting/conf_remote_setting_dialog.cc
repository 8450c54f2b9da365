#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_dialog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_list_page_layout.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_audio_remote_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_video_remote_setting_page.h"
#include "widgets/message_box_widget.h"
#include "widgets/peer_text.h"

namespace conf {

namespace {

constexpr int kListWidth = 150;
constexpr int kMinimumWidth = 730;
constexpr int kMinimumHeight = 500;

std::map<std::string, ConfRemoteSettingDialog*>& Registry() {
  static auto* registry = new std::map<std::string, ConfRemoteSettingDialog*>;
  return *registry;
}

ConfBusinessWrapper* Wrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

ConfRemoteSettingDialog* ConfRemoteSettingDialog::Find(
    const std::string& account) {
  const auto it = Registry().find(account);
  return it == Registry().end() ? nullptr : it->second;
}

ConfRemoteSettingDialog* ConfRemoteSettingDialog::GetInstance(
    const std::string& account) {
  if (ConfRemoteSettingDialog* open = Find(account))
    return open;
  auto* dialog = new ConfRemoteSettingDialog(account);
  Registry()[account] = dialog;
  if (ConfBusinessWrapper* wrapper = Wrapper())
    wrapper->AddObserver(dialog);
  const int result = dialog->RequestSnapshot();
  if (result != 0) {
    MessageBoxWidget::Critical(
        dialog, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Get remote setting failed! %1(Error code %2)"),
            result));
    dialog->close();
    return nullptr;
  }
  return dialog;
}

ConfRemoteSettingDialog::ConfRemoteSettingDialog(const std::string& account)
    : CustomDialog(nullptr), account_(account) {
  InitUI();
}

ConfRemoteSettingDialog::~ConfRemoteSettingDialog() {
  if (ConfBusinessWrapper* wrapper = Wrapper())
    wrapper->RemoveObserver(this);
  Unregister();
}

void ConfRemoteSettingDialog::Unregister() {
  const auto it = Registry().find(account_);
  if (it != Registry().end() && it->second == this)
    Registry().erase(it);
}

void ConfRemoteSettingDialog::closeEvent(QCloseEvent* event) {
  // A closed dialog is deleted later; the next opening builds a new one.
  Unregister();
  CustomDialog::closeEvent(event);
}

void ConfRemoteSettingDialog::done(int result) {
  Unregister();
  CustomDialog::done(result);
  deleteLater();
}

int ConfRemoteSettingDialog::RequestSnapshot() {
  ConfBusinessWrapper* wrapper = Wrapper();
  if (!wrapper)
    return common::ENTRY_CONFERENCE_STATE;
  const int result =
      wrapper->relay_message()->SendGetRemoteSettingRequest(account_);
  if (result == 0)
    answer_timer_->start();
  return result;
}

void ConfRemoteSettingDialog::OnAnswerTimeout() {
  // The pages stay disabled: their values are not the participant's.
  state_label_->setText(
      QObject::tr("The participant's client did not answer; its settings "
                  "cannot be shown."));
}

void ConfRemoteSettingDialog::SetTitleName(const QString& name) {
  const QString title =
      QObject::tr("Remote setting (%1)").arg(IsolatedPeerText(name));
  SetTitle(title);
  setWindowTitle(title);
}

void ConfRemoteSettingDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account_);
  SetTitleName(attendee ? center->GetAttendeeDisplayName(*attendee)
                        : QString());
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  const ConfListPageLayout layout = BuildListPageLayout(workspace, kListWidth);
  QListWidget* list = layout.list;
  QStackedLayout* stack = layout.stack;

  const struct {
    const char* text;
    int page;
  } kEntries[] = {
      {QT_TRANSLATE_NOOP("QObject", "Audio"), kAudioPage},
      {QT_TRANSLATE_NOOP("QObject", "Video"), kVideoPage},
  };
  for (const auto& entry : kEntries) {
    AddListPageEntry(list, QCoreApplication::translate("QObject", entry.text),
                     entry.page);
  }
  // The general part of a snapshot is not shown: its page stays empty.
  stack->addWidget(new QWidget(workspace));
  audio_page_ = new ConfAudioRemoteSettingPage(account_, workspace);
  stack->addWidget(audio_page_);
  video_page_ = new ConfVideoRemoteSettingPage(account_, workspace);
  stack->addWidget(video_page_);
  stack->setCurrentIndex(kAudioPage);
  list->setCurrentRow(0);
  // Until the participant's snapshot comes, the pages hold no values of
  // its own.
  audio_page_->setEnabled(false);
  video_page_->setEnabled(false);
  state_label_ = new QLabel(
      QObject::tr("Waiting for the participant's settings..."), workspace);
  state_label_->setObjectName(QStringLiteral("remote_state_label"));
  state_label_->setWordWrap(true);
  if (auto* column = qobject_cast<QBoxLayout*>(stack->parent()))
    column->insertWidget(0, state_label_);
  answer_timer_ = new QTimer(this);
  answer_timer_->setObjectName(QStringLiteral("answer_timer"));
  answer_timer_->setSingleShot(true);
  answer_timer_->setInterval(kAnswerTimeoutMilliseconds);
  connect(answer_timer_, &QTimer::timeout, this,
          &ConfRemoteSettingDialog::OnAnswerTimeout);
  connect(list, &QListWidget::itemClicked, this,
          &ConfRemoteSettingDialog::slot_ItemClicked);
}

void ConfRemoteSettingDialog::slot_ItemClicked(QListWidgetItem* item) {
  auto* stack = findChild<QStackedLayout*>(QStringLiteral("stackedLayout"));
  if (!stack || !item)
    return;
  stack->setCurrentIndex(item->data(Qt::UserRole).toInt());
  // A page hidden after a failed send shows again when chosen.
  if (QWidget* page = stack->currentWidget())
    page->show();
}

void ConfRemoteSettingDialog::CloseWidget() {
  close();
}

void ConfRemoteSettingDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  if (std::find(accounts.begin(), accounts.end(), account_) != accounts.end())
    close();
}

void ConfRemoteSettingDialog::OnNicknameChanged(
    const std::string& account,
    const std::string& /*old_nickname*/,
    const std::string& new_nickname) {
  if (account == account_)
    SetTitleName(QString::fromStdString(new_nickname));
}

void ConfRemoteSettingDialog::OnGetRemoteSettingRespond(
    const std::string& sender,
    const ConfRemoteSetting& setting) {
  if (sender != account_)
    return;
  answer_timer_->stop();
  state_label_->hide();
  audio_page_->setEnabled(true);
  video_page_->setEnabled(true);
  audio_page_->SetAudioSetting(setting.audio());
  video_page_->SetVideoSetting(setting.video());
  adjustSize();
}

}  // namespace conf
