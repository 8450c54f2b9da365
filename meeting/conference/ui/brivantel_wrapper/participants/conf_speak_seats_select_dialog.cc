#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_select_dialog.h"

#include <list>
#include <utility>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"

namespace conf {
namespace {

ConfSpeakSeatsSelectDialog*& SelectDialogInstance() {
  static ConfSpeakSeatsSelectDialog* instance = nullptr;
  return instance;
}

QTableWidget* MakeAccountTable(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QLatin1String(name));
  table->setColumnCount(1);
  table->setShowGrid(false);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return table;
}

void AddTableRow(QTableWidget* table,
                 const std::string& account,
                 const QString& name) {
  const bool sorting = table->isSortingEnabled();
  table->setSortingEnabled(false);
  const int row = table->rowCount();
  table->setRowCount(row + 1);
  auto* item = new QTableWidgetItem(name);
  item->setData(ConfSpeakSeatsSelectDialog::kAccountRole,
                QString::fromStdString(account));
  table->setItem(row, 0, item);
  table->setSortingEnabled(sorting);
}

QTableWidgetItem* FindTableItem(const QTableWidget* table,
                                const std::string& account) {
  const QString key = QString::fromStdString(account);
  for (int row = 0; row < table->rowCount(); ++row) {
    QTableWidgetItem* item = table->item(row, 0);
    if (item &&
        item->data(ConfSpeakSeatsSelectDialog::kAccountRole).toString() == key)
      return item;
  }
  return nullptr;
}

std::string SelectedAccountOf(const QTableWidgetItem* item) {
  return item->data(ConfSpeakSeatsSelectDialog::kAccountRole)
      .toString()
      .toStdString();
}

}  // namespace

ConfSpeakSeatsSelectDialog* ConfSpeakSeatsSelectDialog::GetInstance(
    bool create) {
  if (!SelectDialogInstance() && create)
    SelectDialogInstance() = new ConfSpeakSeatsSelectDialog();
  return SelectDialogInstance();
}

ConfSpeakSeatsSelectDialog::ConfSpeakSeatsSelectDialog()
    : CustomDialog(nullptr) {
  InitUI();
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->AddObserver(this);
}

ConfSpeakSeatsSelectDialog::~ConfSpeakSeatsSelectDialog() {
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->RemoveObserver(this);
  if (SelectDialogInstance() == this)
    SelectDialogInstance() = nullptr;
}

void ConfSpeakSeatsSelectDialog::CloseWidget() {
  close();
}

std::vector<std::string> ConfSpeakSeatsSelectDialog::AccountsOf(
    const QTableWidget* table) {
  std::vector<std::string> accounts;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (const QTableWidgetItem* item = table->item(row, 0))
      accounts.push_back(SelectedAccountOf(item));
  }
  return accounts;
}

void ConfSpeakSeatsSelectDialog::SetupContent(QWidget* workspace) {
  const QString title = QObject::tr("Select account");
  SetTitle(title);
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(700, 600);
  const ConfTheme theme = ParticipantsCenter()->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("speak_seats_select_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  move_group_ = new QButtonGroup(this);
  move_group_->setExclusive(false);
  connect(move_group_, &QButtonGroup::idClicked, this,
          &ConfSpeakSeatsSelectDialog::OnMoveButtonClicked);
  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* tables = new QHBoxLayout();
  tables->setSpacing(20);
  tables->setContentsMargins(0, 0, 0, 0);

  online_ = MakeAccountTable(workspace, "online_account_table");
  online_->setHorizontalHeaderLabels({QObject::tr("Account name")});
  online_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  online_->verticalHeader()->hide();
  online_->setSortingEnabled(true);
  connect(online_, &QTableWidget::itemDoubleClicked, this,
          &ConfSpeakSeatsSelectDialog::OnOnlineItemDoubleClicked);
  tables->addWidget(online_);

  auto* buttons = new QVBoxLayout();
  buttons->setSpacing(20);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  struct Move {
    const char* text;
    const char* name;
    int id;
  } const kMoves[] = {
      {">>", "add_all_button", kAddAll},
      {">", "add_select_button", kAddSelected},
      {"<", "remove_select_button", kRemoveSelected},
      {"<<", "remove_all_button", kRemoveAll},
  };
  for (const Move& m : kMoves) {
    auto* button = new QPushButton(QLatin1String(m.text), workspace);
    button->setObjectName(QLatin1String(m.name));
    move_group_->addButton(button, m.id);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  tables->addLayout(buttons);

  seats_ = MakeAccountTable(workspace, "speech_account_table");
  seats_->horizontalHeader()->hide();
  seats_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  seats_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  seats_->setSortingEnabled(false);
  connect(seats_, &QTableWidget::itemDoubleClicked, this,
          &ConfSpeakSeatsSelectDialog::OnSeatItemDoubleClicked);
  tables->addWidget(seats_);
  layout->addLayout(tables);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(10);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addStretch();
  auto* ok = new QPushButton(QObject::tr("OK"), workspace);
  ok->setObjectName(QStringLiteral("save_btn"));
  connect(ok, &QPushButton::clicked, this,
          &ConfSpeakSeatsSelectDialog::OnOkClicked);
  bottom->addWidget(ok);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  InitData();
  if (ConfControlCenter* control = ParticipantsControl()) {
    connect(control, &ConfControlCenter::sig_UpdateNickname, this,
            [this](std::string, std::string new_name) {
              OnSelfNicknameUpdated(new_name);
            });
  }
}

QString ConfSpeakSeatsSelectDialog::DisplayName(
    const std::string& account) const {
  ConfDataCenter* center = ParticipantsCenter();
  const std::optional<QConfAttendee> record = center->FindAttendee(account);
  return record ? center->GetAttendeeDisplayName(*record) : QString();
}

void ConfSpeakSeatsSelectDialog::InitData() {
  ConfControlCenter* control = ParticipantsControl();
  std::list<std::pair<std::string, std::string>> seats;
  if (control)
    emit control->sig_GetSpeakSeatsAccountList(seats);
  accounts_.clear();
  for (const auto& [account, name] : seats)
    AddSeatRow(account, QString::fromStdString(name));
  std::list<std::string> online;
  if (control)
    emit control->sig_LoadOnlineAccountList(online, true);
  for (const std::string& account : online) {
    if (accounts_.count(account) == 0)
      AddOnlineRow(account, DisplayName(account));
  }
}

void ConfSpeakSeatsSelectDialog::AddOnlineRow(const std::string& account,
                                              const QString& name) {
  AddTableRow(online_, account, name);
  accounts_[account] = false;
}

void ConfSpeakSeatsSelectDialog::AddSeatRow(const std::string& account,
                                            const QString& name) {
  AddTableRow(seats_, account, name);
  accounts_[account] = true;
}

void ConfSpeakSeatsSelectDialog::MoveToSeats(const std::string& account) {
  auto it = accounts_.find(account);
  if (it != accounts_.end() && it->second)
    return;
  AddSeatRow(account, DisplayName(account));
}

void ConfSpeakSeatsSelectDialog::MoveToOnline(const std::string& account) {
  auto it = accounts_.find(account);
  if (it != accounts_.end() && !it->second)
    return;
  if (ParticipantsCenter()->FindAttendee(account))
    AddOnlineRow(account, DisplayName(account));
  else
    accounts_.erase(account);
}

QTableWidgetItem* ConfSpeakSeatsSelectDialog::FindOnlineItem(
    const std::string& account) const {
  return FindTableItem(online_, account);
}

QTableWidgetItem* ConfSpeakSeatsSelectDialog::FindSeatItem(
    const std::string& account) const {
  return FindTableItem(seats_, account);
}

void ConfSpeakSeatsSelectDialog::RenameAccount(const std::string& account,
                                               const QString& name) {
  if (QTableWidgetItem* item = FindOnlineItem(account))
    item->setText(name);
  if (QTableWidgetItem* item = FindSeatItem(account))
    item->setText(name);
}

void ConfSpeakSeatsSelectDialog::SortOnline() {
  online_->sortItems(0, online_->horizontalHeader()->sortIndicatorOrder());
}

void ConfSpeakSeatsSelectDialog::OnMoveButtonClicked(int id) {
  switch (id) {
    case kAddAll:
      for (const std::string& account : AccountsOf(online_))
        MoveToSeats(account);
      online_->clearContents();
      online_->setRowCount(0);
      return;
    case kAddSelected:
      for (QTableWidgetItem* item : online_->selectedItems()) {
        MoveToSeats(SelectedAccountOf(item));
        online_->removeRow(item->row());
      }
      return;
    case kRemoveSelected:
      for (QTableWidgetItem* item : seats_->selectedItems()) {
        MoveToOnline(SelectedAccountOf(item));
        seats_->removeRow(item->row());
      }
      SortOnline();
      return;
    case kRemoveAll:
      for (const std::string& account : AccountsOf(seats_))
        MoveToOnline(account);
      seats_->clearContents();
      seats_->setRowCount(0);
      SortOnline();
      return;
    default:
      return;
  }
}

void ConfSpeakSeatsSelectDialog::OnOnlineItemDoubleClicked(
    QTableWidgetItem* item) {
  if (!item)
    return;
  MoveToSeats(SelectedAccountOf(item));
  online_->removeRow(item->row());
}

void ConfSpeakSeatsSelectDialog::OnSeatItemDoubleClicked(
    QTableWidgetItem* item) {
  if (!item)
    return;
  MoveToOnline(SelectedAccountOf(item));
  seats_->removeRow(item->row());
  SortOnline();
}

void ConfSpeakSeatsSelectDialog::OnOkClicked() {
  std::list<std::pair<std::string, std::string>> list;
  for (int row = 0; row < seats_->rowCount(); ++row) {
    if (const QTableWidgetItem* item = seats_->item(row, 0))
      list.emplace_back(SelectedAccountOf(item), item->text().toStdString());
  }
  if (ConfControlCenter* control = ParticipantsControl())
    emit control->sig_SetSpeakSeatsAccountList(list);
  accept();
}

void ConfSpeakSeatsSelectDialog::OnSelfNicknameUpdated(
    const std::string& new_name) {
  RenameAccount(ParticipantsCenter()->GetSelfAccount(),
                QString::fromStdString(new_name));
}

void ConfSpeakSeatsSelectDialog::LoadRecords(
    const std::vector<QConfAttendee>& records) {
  ConfDataCenter* center = ParticipantsCenter();
  for (const QConfAttendee& record : records) {
    const std::string account = record.Get().base().account();
    auto it = accounts_.find(account);
    if (it == accounts_.end()) {
      AddOnlineRow(account, center->GetAttendeeDisplayName(record));
    } else if (it->second) {
      const QString name = DisplayName(account);
      QTableWidgetItem* item = FindSeatItem(account);
      if (item && item->text() != name)
        item->setText(name);
    }
  }
  SortOnline();
}

void ConfSpeakSeatsSelectDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  LoadRecords(attendees);
}

void ConfSpeakSeatsSelectDialog::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  LoadRecords(new_records);
}

void ConfSpeakSeatsSelectDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts) {
    auto it = accounts_.find(account);
    if (it == accounts_.end() || it->second)
      continue;
    if (QTableWidgetItem* item = FindOnlineItem(account))
      online_->removeRow(item->row());
    accounts_.erase(it);
  }
}

void ConfSpeakSeatsSelectDialog::OnNicknameChanged(
    const std::string& account,
    const std::string& /*old_nickname*/,
    const std::string& new_nickname) {
  RenameAccount(account, QString::fromStdString(new_nickname));
}

}  // namespace conf
