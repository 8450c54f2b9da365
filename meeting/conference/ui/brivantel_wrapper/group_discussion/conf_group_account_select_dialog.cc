/*
 * Keeps a list of candidate accounts and a table that shows those matching the search, tied
 * together by the account string. A click or a box change ends in the table's change handler,
 * which updates the candidate, emits the signal to the page and may drop the row. Rows built by
 * the code itself must not look like a user's choice, so the updating_ flag mutes that handler
 * while a row is inserted. Room events add and remove rows through the same helpers.
 */
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_account_select_dialog.h"

#include <optional>

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_pick_window.h"

namespace conf {
namespace {

constexpr int kSearchLength = 32;

ConfBusinessWrapper* PickWrapper() {
  return ConfDataCenter::GetInstance(true)->business_wrapper();
}

}  // namespace

ConfGroupAccountSelectDialog::ConfGroupAccountSelectDialog(uint32_t group_id,
                                                           QWidget* parent)
    : CustomDialog(parent), group_id_(group_id) {
  set_close_on_deactivate(true);
  set_draggable(false);
  InitUI();
  SetTitleBarVisible(false);
  if (ConfBusinessWrapper* wrapper = PickWrapper())
    wrapper->AddObserver(this);
}

ConfGroupAccountSelectDialog::~ConfGroupAccountSelectDialog() {
  // Asks for the data center with false and tests the result, because it may be null by the time
  // the dialog is destroyed.
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false);
      center && center->business_wrapper()) {
    center->business_wrapper()->RemoveObserver(this);
  }
}

void ConfGroupAccountSelectDialog::SetupContent(QWidget* workspace) {
  QVBoxLayout* layout = nullptr;
  // Column 0 holds the check box and, hidden in its user role, the account; column 1 holds the
  // name. The handlers below rely on this layout.
  table_ = SetUpGroupPickWindow(this, workspace, &layout);
  table_->setObjectName("account_list");
  table_->horizontalHeader()->setSectionResizeMode(
      0, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  search_edit_ = new QLineEdit(workspace);
  search_edit_->setObjectName("search_edit");
  search_edit_->setPlaceholderText(QObject::tr("Search participants"));
  search_edit_->setClearButtonEnabled(true);
  search_edit_->setMaxLength(kSearchLength);
  search_edit_->addAction(
      QIcon(ConfDataCenter::GetInstance(true)->theme().GetThemeImagePath(
          "participants/search.png")),
      QLineEdit::LeadingPosition);
  layout->addWidget(search_edit_);
  layout->addWidget(table_);

  // Queued: the table is refilled after the edit has finished its change.
  connect(search_edit_, &QLineEdit::textChanged, this,
          &ConfGroupAccountSelectDialog::slot_SearchTextChanged,
          Qt::QueuedConnection);
  connect(table_, &QTableWidget::cellClicked, this,
          &ConfGroupAccountSelectDialog::slot_TableItemClicked);
  connect(table_, &QTableWidget::cellChanged, this,
          &ConfGroupAccountSelectDialog::slot_TableItemChanged);
}

void ConfGroupAccountSelectDialog::AddAccounts(
    const std::vector<QConfGroupAttendeeInfo>& accounts) {
  for (const QConfGroupAttendeeInfo& account : accounts)
    candidates_.push_back(account);
  // A null QString converts to an empty key, which matches every candidate.
  FilterAccounts(QString());
}

// Rebuilds the table from nothing, so box states come from each candidate's joined flag and not
// from the old rows. SetAccountChecked keeps that flag current, which is why a tick survives a
// search that hides its row.
void ConfGroupAccountSelectDialog::FilterAccounts(const QString& keyword) {
  table_->clearContents();
  table_->setRowCount(0);
  const std::string key = keyword.toStdString();
  int appended = 0;
  // AddAccountItem may drop candidates through the change handler.
  const std::list<QConfGroupAttendeeInfo> shown = candidates_;
  for (const QConfGroupAttendeeInfo& candidate : shown) {
    if (!key.empty() && candidate->name().find(key) == std::string::npos)
      continue;
    if (AddAccountItem(QString::fromStdString(candidate->account()),
                       QString::fromStdString(candidate->name()),
                       candidate->joined())) {
      ++appended;
    }
  }
  if (appended > 0)
    table_->sortItems(1, Qt::AscendingOrder);
}

// Compares accounts, not names, since two people may share a name. Gives -1 when the account has
// no row, which is also the case for a candidate the search has hidden.
int ConfGroupAccountSelectDialog::FindAccountRow(const QString& account) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    const QTableWidgetItem* item = table_->item(row, 0);
    if (item && item->data(Qt::UserRole).toString() == account)
      return row;
  }
  return -1;
}

bool ConfGroupAccountSelectDialog::AddAccountItem(const QString& account,
                                                  const QString& name,
                                                  bool checked) {
  const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
  if (const int row = FindAccountRow(account); row >= 0) {
    table_->item(row, 0)->setCheckState(state);
    if (QTableWidgetItem* name_item = table_->item(row, 1))
      name_item->setText(name);
    return false;
  }
  // setItem fires cellChanged, and slot_TableItemChanged would take an unticked new row of an
  // absent member for a removal. The flag must stay set until both cells are in place.
  updating_ = true;
  const bool sorting = table_->isSortingEnabled();
  // With sorting on, filling the first cell could move the row, and the name would then land in
  // another account's row. The former setting is restored once both cells are set.
  table_->setSortingEnabled(false);
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* check = new QTableWidgetItem;
  check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
  check->setCheckState(state);
  check->setData(Qt::UserRole, account);
  table_->setItem(row, 0, check);
  table_->setItem(row, 1, new QTableWidgetItem(name));
  table_->setSortingEnabled(sorting);
  updating_ = false;
  return true;
}

void ConfGroupAccountSelectDialog::slot_SearchTextChanged(const QString& text) {
  FilterAccounts(text);
}

void ConfGroupAccountSelectDialog::slot_TableItemClicked(int row, int column) {
  // A click on the box itself is already toggled by Qt, so flipping it here too would undo the
  // user's choice. Only the name column needs this help; setCheckState then fires cellChanged, as
  // a direct tick does.
  if (column != 1)
    return;
  QTableWidgetItem* check = table_->item(row, 0);
  if (!check)
    return;
  check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked
                                                          : Qt::Checked);
}

void ConfGroupAccountSelectDialog::slot_TableItemChanged(int row, int column) {
  if (updating_ || column != 0)
    return;
  QTableWidgetItem* check = table_->item(row, 0);
  if (!check)
    return;
  // Copied out before the row goes, because removeRow deletes the item that holds it.
  const QString account = check->data(Qt::UserRole).toString();
  const bool checked = check->checkState() == Qt::Checked;
  SetAccountChecked(account, checked);
  // A ticked account stays, and so does an unticked one still in the room, since it can be picked
  // again.
  if (checked ||
      ConfDataCenter::GetInstance(true)->FindAttendee(account.toStdString())) {
    return;
  }
  // An absent member taken out of the group leaves the list.
  table_->removeRow(row);
  RemoveCandidate(account);
}

// Emits only on a real change: a candidate with joined false whose box is ticked becomes true and
// is reported with is_add true, while a second cellChanged with the box still ticked finds the
// flag equal and emits nothing.
void ConfGroupAccountSelectDialog::SetAccountChecked(const QString& account,
                                                     bool checked) {
  const std::string key = account.toStdString();
  for (QConfGroupAttendeeInfo& candidate : candidates_) {
    if (candidate->account() != key || candidate->joined() == checked)
      continue;
    candidate.Mutable()->set_joined(checked);
    emit sig_UpdateAccountToGroup(
        account, QString::fromStdString(candidate->name()), group_id_, checked);
  }
}

void ConfGroupAccountSelectDialog::RemoveCandidate(const QString& account) {
  const std::string key = account.toStdString();
  for (auto it = candidates_.begin(); it != candidates_.end(); ++it) {
    if ((*it)->account() == key) {
      // The erased iterator is no longer valid, so the loop has to end here.
      candidates_.erase(it);
      return;
    }
  }
}

void ConfGroupAccountSelectDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  int appended = 0;
  for (const QConfAttendee& attendee : attendees) {
    const std::string& account = attendee->base().account();
    bool known = false;
    for (const QConfGroupAttendeeInfo& candidate : candidates_)
      known = known || candidate->account() == account;
    // Checked against the candidates and not the rows, so someone the search has hidden is not
    // entered twice. A member who left and comes back keeps the old entry.
    if (known)
      continue;
    uint32_t group = 0;
    // The receiver answers by writing into group, so the value is needed as soon as emit returns.
    // Without a control center it stays 0, which counts as being in no group.
    if (control)
      emit control->sig_GetAccountGroupID(account, group);
    // For a dialog of group 3, an answer of 0 gives an unticked row, 3 a ticked one, and 5 skips
    // the attendee as taken by another group.
    if (group != 0 && group != group_id_)
      continue;
    const bool checked = group == group_id_;
    const QString name = QString::fromStdString(attendee->name());
    if (!AddAccountItem(QString::fromStdString(account), name, checked))
      continue;
    ++appended;
    QConfGroupAttendeeInfo entry;
    entry.Mutable()->set_account(account);
    entry.Mutable()->set_name(attendee->name());
    entry.Mutable()->set_joined(checked);
    candidates_.push_back(entry);
  }
  if (appended > 0)
    table_->sortItems(1, Qt::AscendingOrder);
}

void ConfGroupAccountSelectDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts) {
    const QString key = QString::fromStdString(account);
    const int row = FindAccountRow(key);
    // A ticked account is still a member of the group after leaving the room, so its row stays.
    // Unticking it later removes it through slot_TableItemChanged, where FindAttendee no longer
    // finds it.
    if (row < 0 || table_->item(row, 0)->checkState() == Qt::Checked)
      continue;
    table_->removeRow(row);
    RemoveCandidate(key);
  }
}

void ConfGroupAccountSelectDialog::CloseWidget() {
  close();
}

}  // namespace conf
