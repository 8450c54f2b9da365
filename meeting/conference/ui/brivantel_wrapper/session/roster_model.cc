/*
 * Keeps a sorted copy of the room's attendees and tells views about each change in the form Qt's
 * model protocol demands. Lookups, insertions and removals all find their place by the binary
 * search in LowerBound, which works only while rows_ stays ordered by account with one row for
 * each account. Put keeps that order, and Refresh feeds it records read again from the engine.
 * own_account_ is held beside the rows and decides which of them is the own attendee.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QString>

namespace conf {
namespace {

const std::string& AccountOf(const QConfAttendee& attendee) {
  return attendee.Get().base().account();
}

// The roles whose values differ between the two records of one account.
QVector<int> ChangedRoles(const ConfAttendee& before, const ConfAttendee& now) {
  QVector<int> roles;
  if (before.name() != now.name())
    roles << Qt::DisplayRole << RosterModel::kNameRole;
  if (before.role() != now.role())
    roles << RosterModel::kRoleRole;
  if (before.flags() != now.flags())
    roles << RosterModel::kFlagsRole;
  if (before.terminal_type() != now.terminal_type())
    roles << RosterModel::kTerminalTypeRole;
  return roles;
}

}  // namespace

RosterModel::RosterModel(ConfBusinessWrapper* wrapper,
                         Base* engine,
                         QObject* parent)
    : QAbstractListModel(parent), wrapper_(wrapper), engine_(engine) {
  if (wrapper_)
    wrapper_->AddObserver(this);
}

// The wrapper must outlive the model, since it is called here to drop the observer.
RosterModel::~RosterModel() {
  if (wrapper_)
    wrapper_->RemoveObserver(this);
}

// A flat list has no children, so a valid parent, which is itself a row, has 0 rows.
int RosterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid |
                             CheckIndexOption::ParentIsInvalid)) {
    return QVariant();
  }
  const ConfAttendee& record = rows_[static_cast<size_t>(index.row())].Get();
  const QString account = QString::fromStdString(record.base().account());
  switch (role) {
    case Qt::DisplayRole:
      // The fallback serves the display only: an attendee "1001" without a name shows as
      // "Account(1001)", while kNameRole gives the empty name.
      if (!record.name().empty())
        return QString::fromStdString(record.name());
      return QCoreApplication::translate("QObject", "Account(%1)").arg(account);
    case kAccountRole:
      return account;
    case kNameRole:
      return QString::fromStdString(record.name());
    case kRoleRole:
      return record.role();
    case kFlagsRole:
      return record.flags();
    case kTerminalTypeRole:
      return record.terminal_type();
    case kOwnRole:
      return !own_account_.empty() && record.base().account() == own_account_;
    default:
      return QVariant();
  }
}

QHash<int, QByteArray> RosterModel::roleNames() const {
  // Starts from the base class's names so that Qt's standard roles, such as "display", stay
  // reachable by name.
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names[kAccountRole] = "account";
  names[kNameRole] = "name";
  names[kRoleRole] = "role";
  names[kFlagsRole] = "flags";
  names[kTerminalTypeRole] = "terminalType";
  names[kOwnRole] = "own";
  return names;
}

// In rows "a", "c", "d" the answer for "c" is 1, for "b" also 1, and for "e" 3, one past the end.
// Accounts compare as strings, so "10" comes before "9".
size_t RosterModel::LowerBound(const std::string& account) const {
  return static_cast<size_t>(
      std::lower_bound(rows_.begin(), rows_.end(), account,
                       [](const QConfAttendee& row, const std::string& key) {
                         return AccountOf(row) < key;
                       }) -
      rows_.begin());
}

// LowerBound gives a position even for an absent account, so both the range and the account found
// there must be checked.
int RosterModel::RowOf(const std::string& account) const {
  const size_t row = LowerBound(account);
  return row < rows_.size() && AccountOf(rows_[row]) == account
             ? static_cast<int>(row)
             : -1;
}

std::optional<QConfAttendee> RosterModel::Find(
    const std::string& account) const {
  const int row = RowOf(account);
  if (row < 0)
    return std::nullopt;
  return rows_[static_cast<size_t>(row)];
}

std::vector<std::string> RosterModel::Accounts(bool include_own) const {
  std::vector<std::string> accounts;
  accounts.reserve(rows_.size());
  for (const QConfAttendee& row : rows_) {
    if (include_own || AccountOf(row) != own_account_)
      accounts.push_back(AccountOf(row));
  }
  return accounts;
}

// Adds to what the list already holds. The strings can be moved because Accounts returns a fresh
// vector.
void RosterModel::AppendAccounts(std::list<std::string>& list,
                                 bool include_own) const {
  for (std::string& account : Accounts(include_own))
    list.push_back(std::move(account));
}

void RosterModel::Clear() {
  // No reset when there is nothing to forget, as a reset makes views drop their selection and
  // indexes.
  if (rows_.empty() && own_account_.empty())
    return;
  beginResetModel();
  rows_.clear();
  own_account_.clear();
  endResetModel();
}

void RosterModel::Put(const QConfAttendee& attendee) {
  const std::string& account = AccountOf(attendee);
  // A record without an account names nobody the room could list.
  if (account.empty())
    return;
  const size_t row = LowerBound(account);
  const int at = static_cast<int>(row);
  if (row < rows_.size() && AccountOf(rows_[row]) == account) {
    const QVector<int> roles = ChangedRoles(rows_[row].Get(), attendee.Get());
    // The copy is replaced even when no role differs, since the record may hold more than the
    // roles show. The account is the same, so the row keeps its place.
    rows_[row] = attendee;
    if (!roles.isEmpty())
      emit dataChanged(index(at), index(at), roles);
    return;
  }
  // Qt requires the announcement before rows_ changes. With rows "a" and "c", "b" is announced and
  // inserted at 1, which keeps the order.
  beginInsertRows(QModelIndex(), at, at);
  rows_.insert(rows_.begin() + at, attendee);
  endInsertRows();
}

void RosterModel::Remove(const std::string& account) {
  const int row = RowOf(account);
  if (row < 0)
    return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void RosterModel::Refresh(const std::string& account) {
  // An account without a row is left out, so a late answer about somebody who has left does not
  // bring the row back through Put.
  if (!engine_ || RowOf(account) < 0)
    return;
  if (account == own_account_) {
    Put(engine_->GetOwnAttendee());
    return;
  }
  // When the engine has no record for the account, the row keeps its last copy; removing rows is
  // left to Remove and Clear.
  if (const std::optional<QConfAttendee> record =
          engine_->FindAttendee(account))
    Put(*record);
}

void RosterModel::RefreshOnSuccess(int32_t result, const std::string& account) {
  if (result == 0)
    Refresh(account);
}

}  // namespace conf
