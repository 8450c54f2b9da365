#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_room_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QObject>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_list.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

constexpr int kComboWidth = 100;
constexpr int kComboVisibleItems = 6;
constexpr int kTextHeight = 28;
constexpr int kTextLines = 3;

}  // namespace

ConfWaitingRoomPage::ConfWaitingRoomPage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

ConfWaitingRoomPage::~ConfWaitingRoomPage() = default;

void ConfWaitingRoomPage::InitUI() {
  group_ = new QButtonGroup(this);
  group_->setExclusive(false);
  connect(group_, &QButtonGroup::idClicked, this,
          &ConfWaitingRoomPage::OnButtonClicked);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout();
  top->setSpacing(15);
  top->setContentsMargins(5, 5, 5, 5);
  auto* reject_all = new QPushButton(QObject::tr("Reject all"), this);
  reject_all->setObjectName(QStringLiteral("reject_all_button"));
  group_->addButton(reject_all, kRejectAllButton);
  top->addWidget(reject_all, 0, Qt::AlignRight);
  auto* allow_all = new QPushButton(QObject::tr("Allow all"), this);
  allow_all->setObjectName(QStringLiteral("allow_all_button"));
  group_->addButton(allow_all, kAllowAllButton);
  top->addWidget(allow_all, 0, Qt::AlignLeft);
  layout->addLayout(top, 0);

  list_ = new ConfWaitingList(this);
  list_->setObjectName(QStringLiteral("waiting_room_list"));
  layout->addWidget(list_, 0);

  // The message takes a row of its own, as wide as the side window; the
  // receiver and the send button stand below it.
  auto* text = new QTextEdit();
  text->setObjectName(QStringLiteral("waiting_room_text"));
  // Room for a few lines of a message.
  text->setFixedHeight(std::max(
      kTextHeight,
      text->fontMetrics().lineSpacing() * kTextLines + 2 * text->frameWidth() +
          static_cast<int>(2 * text->document()->documentMargin())));
  // Only plain text is typed, pasted and sent.
  text->setAcceptRichText(false);
  auto* message = new QHBoxLayout();
  message->setContentsMargins(5, 5, 5, 0);
  message->addWidget(text, 1);
  layout->addLayout(message, 0);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(10);
  bottom->setContentsMargins(5, 5, 5, 5);
  auto* combo = new CustomComboBox(this);
  combo->setObjectName(QStringLiteral("waiting_list_combo"));
  combo->setFixedWidth(kComboWidth);
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  combo->setMaxVisibleItems(kComboVisibleItems);
  bottom->addWidget(combo, 0);
  bottom->addStretch(1);
  auto* send = new QPushButton(QObject::tr("Send"), this);
  send->setObjectName(QStringLiteral("send_button"));
  group_->addButton(send, kSendButton);
  bottom->addWidget(send, 0);
  layout->addLayout(bottom, 0);
  UpdateReceiverCombo({});
}

QComboBox* ConfWaitingRoomPage::Combo() const {
  return findChild<QComboBox*>(QStringLiteral("waiting_list_combo"));
}

QTextEdit* ConfWaitingRoomPage::TextEdit() const {
  return findChild<QTextEdit*>(QStringLiteral("waiting_room_text"));
}

int ConfWaitingRoomPage::row_count() const {
  return list_->rowCount();
}

void ConfWaitingRoomPage::OnButtonClicked(int id) {
  switch (id) {
    case kRejectAllButton:
      list_->RejectAll();
      return;
    case kAllowAllButton:
      list_->AllowAll();
      return;
    case kSendButton:
      SendMessage();
      return;
    default:
      return;
  }
}

void ConfWaitingRoomPage::SendMessage() {
  QTextEdit* edit = TextEdit();
  if (!edit)
    return;
  const std::string text = edit->toPlainText().toStdString();
  if (text.empty())
    return;
  std::string receiver;
  if (QComboBox* combo = Combo())
    receiver = combo->currentData(Qt::UserRole).toString().toStdString();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfBusinessWrapper* wrapper = center->business_wrapper();
  Business* business = wrapper ? wrapper->business() : nullptr;
  const int result =
      business ? business->SendWaitingRoomText(receiver, text) : -2008;
  if (result == 0) {
    edit->clear();
    return;
  }
  ShowToast(ErrorCodeText(
                QT_TRANSLATE_NOOP(
                    "QObject", "Send text message failure! %1(Error code %2)"),
                result),
            this, kToastMs);
}

void ConfWaitingRoomPage::UpdateWaitingAttendee(const std::string& account,
                                                const std::string& name,
                                                bool add) {
  if (add) {
    AddReceiver(account, name);
    list_->AddWaitingAttendee(account, name);
    return;
  }
  RemoveReceiver(account);
  list_->RemoveWaitingAttendee(account);
}

void ConfWaitingRoomPage::UpdateReceiverCombo(
    const std::vector<QConfWaitEntryAttendee>& list) {
  QComboBox* combo = Combo();
  if (!combo)
    return;
  combo->clear();
  combo->addItem(QObject::tr("All"), QString());
  for (const QConfWaitEntryAttendee& entry : list) {
    combo->addItem(QString::fromStdString(entry.Get().name()),
                   QString::fromStdString(entry.Get().account()));
  }
}

void ConfWaitingRoomPage::AddReceiver(const std::string& account,
                                      const std::string& name) {
  QComboBox* combo = Combo();
  if (!combo)
    return;
  const QString key = QString::fromStdString(account);
  for (int i = 1; i < combo->count(); ++i) {
    if (combo->itemData(i, Qt::UserRole).toString() == key)
      return;
  }
  combo->addItem(QString::fromStdString(name), key);
}

void ConfWaitingRoomPage::RemoveReceiver(const std::string& account) {
  QComboBox* combo = Combo();
  if (!combo)
    return;
  const QString key = QString::fromStdString(account);
  for (int i = 1; i < combo->count(); ++i) {
    if (combo->itemData(i, Qt::UserRole).toString() == key) {
      combo->removeItem(i);
      return;
    }
  }
}

void ConfWaitingRoomPage::Reload(
    const std::vector<QConfWaitEntryAttendee>& list) {
  UpdateReceiverCombo(list);
  list_->Reload(list);
}

}  // namespace conf
