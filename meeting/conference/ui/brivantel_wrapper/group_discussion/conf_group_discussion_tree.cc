#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QBrush>
#include <QHeaderView>
#include <QList>
#include <QObject>
#include <QStandardItem>
#include <QStandardItemModel>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

QString CountText(int count) {
  return QObject::tr("%1 accounts").arg(count);
}

}  // namespace

ConfGroupDiscussionTree::ConfGroupDiscussionTree(QWidget* parent)
    : QTreeView(parent), model_(new QStandardItemModel(0, 3, this)) {
  InitUI();
}

ConfGroupDiscussionTree::~ConfGroupDiscussionTree() = default;

void ConfGroupDiscussionTree::InitUI() {
  setModel(model_);
  header()->hide();
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  header()->setSectionResizeMode(kCountColumn, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(kIconColumn, QHeaderView::ResizeToContents);
  setFocusPolicy(Qt::NoFocus);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  more_icon_ = QIcon(theme.GetThemeImagePath("participants/more.png"));
  enter_icon_ = QIcon(theme.GetThemeImagePath("participants/enter.png"));
}

ConfGroupDiscussionTree::Context ConfGroupDiscussionTree::ReadContext() const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  Context context;
  context.room_id = center->GetStartupRoomId();
  context.self_account = QString::fromStdString(center->GetSelfAccount());
  context.manager = own_role4_for_testing_.value_or(IsSelfGroupManager());
  return context;
}

QString ConfGroupDiscussionTree::AccountText(const QString& name,
                                             bool joined) const {
  if (!started_ || joined)
    return name;
  // The name shares its row with the note: its direction stays its own.
  return QObject::tr("%1 (Not joined)").arg(IsolatedPeerText(name));
}

bool ConfGroupDiscussionTree::ShowsMoreIcon(uint32_t group_id,
                                            const Context& context) const {
  if (group_id == context.room_id)
    return false;
  if (started_)
    return !ConfDataCenter::GetInstance(true)->IsRoomId(group_id);
  return context.manager;
}

void ConfGroupDiscussionTree::LoadGroups(const QConfGroup& group, bool clear) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (clear)
    model_->removeRows(0, model_->rowCount());
  started_ = !group->creater().empty();
  const Context context = ReadContext();

  std::set<uint32_t> record_ids;
  for (const ConfGroup_Grouping& grouping : group->grouping_list())
    record_ids.insert(grouping.group_id());
  // Rows of groups the record no longer has go, and so do later rows that
  // repeat an id, so that every group id has one row.
  std::set<uint32_t> row_ids;
  std::vector<int> doomed;
  for (int row = 0; row < model_->rowCount(); ++row) {
    const uint32_t id = model_->item(row)->data(kGroupIdRole).toUInt();
    if (!record_ids.count(id) || !row_ids.insert(id).second)
      doomed.push_back(row);
  }
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    model_->removeRow(*it);

  const bool venue_shown = started_ && context.manager;
  const ConfGroup_Grouping* main_grouping = nullptr;
  // Accounts that an earlier grouping of this record holds.
  std::set<QString> placed;
  std::set<uint32_t> loaded_ids;
  for (const ConfGroup_Grouping& grouping : group->grouping_list()) {
    const uint32_t id = grouping.group_id();
    if (id == context.room_id) {
      if (!venue_shown)
        continue;
      main_grouping = &grouping;
      if (!FindGroupItem(id))
        AddGroup(id, QString::fromStdString(grouping.name()));
      continue;
    }
    if (!loaded_ids.insert(id).second)
      continue;
    std::map<QString, Member> members;
    for (const ConfGroup_AttendeeInfo& attendee : grouping.attendee_list()) {
      const QString account = QString::fromStdString(attendee.account());
      if ((!started_ && account == context.self_account) ||
          placed.count(account)) {
        continue;
      }
      members[account] =
          Member{QString::fromStdString(attendee.name()), attendee.joined()};
    }
    for (const auto& [account, member] : members)
      placed.insert(account);
    QStandardItem* item = FindGroupItem(id);
    if (!item)
      item = AddGroup(id, QString::fromStdString(grouping.name()));
    SyncGroupAccounts(item, std::move(members), context);
  }

  if (!venue_shown) {
    RemoveGroup(context.room_id);
    return;
  }
  if (!main_grouping)
    return;
  QStandardItem* venue = FindGroupItem(context.room_id);
  if (!venue)
    return;
  std::map<QString, Member> stayed;
  for (const ConfGroup_AttendeeInfo& attendee :
       main_grouping->attendee_list()) {
    const QString account = QString::fromStdString(attendee.account());
    if (account == context.self_account || placed.count(account))
      continue;
    stayed[account] =
        Member{QString::fromStdString(attendee.name()), attendee.joined()};
  }
  SyncGroupAccounts(venue, std::move(stayed), context);
}

void ConfGroupDiscussionTree::SyncGroupAccounts(
    QStandardItem* group_item,
    std::map<QString, Member> members,
    const Context& context) {
  for (int row = group_item->rowCount() - 1; row >= 0; --row) {
    QStandardItem* item = group_item->child(row);
    auto it = members.find(item->data(kAccountRole).toString());
    if (it == members.end()) {
      group_item->removeRow(row);
      continue;
    }
    UpdateAccountItem(item, it->second.name, it->second.joined);
    members.erase(it);
  }
  for (const auto& [account, member] : members)
    AddAccountItem(group_item, account, member.name, member.joined, context);
  UpdateAccountCount(group_item);
}

QConfGroup ConfGroupDiscussionTree::BuildGroupRecord() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  QConfGroup record;
  ConfGroup* message = record.Mutable();
  if (const std::optional<QConfGroup> stored =
          center->vote_group_records().GetGroupList(false)) {
    message->set_allow_self_select((*stored)->allow_self_select());
    message->set_auto_assign((*stored)->auto_assign());
    message->set_allow_return((*stored)->allow_return());
    message->set_auto_end_minutes((*stored)->auto_end_minutes());
  }
  const std::string self = center->GetSelfAccount();
  message->set_creater(self);
  std::string own_name;
  if (const std::optional<QConfAttendee> own = center->FindAttendee(self))
    own_name = own->Get().name();
  message->set_creater_name(own_name.empty() ? self : own_name);
  const uint32_t room = center->GetStartupRoomId();
  for (int row = 0; row < model_->rowCount(); ++row) {
    const QStandardItem* item = model_->item(row);
    const uint32_t id = item->data(kGroupIdRole).toUInt();
    if (id == room)
      continue;
    ConfGroup_Grouping* grouping = message->add_grouping_list();
    grouping->set_group_id(id);
    grouping->set_name(item->text().toStdString());
    for (int child = 0; child < item->rowCount(); ++child) {
      const QStandardItem* account = item->child(child);
      ConfGroup_AttendeeInfo* attendee = grouping->add_attendee_list();
      attendee->set_account(
          account->data(kAccountRole).toString().toStdString());
      attendee->set_name(account->data(kNameRole).toString().toStdString());
    }
  }
  return record;
}

QStandardItem* ConfGroupDiscussionTree::AddGroup(uint32_t group_id,
                                                 const QString& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Context context = ReadContext();
  auto* item = new QStandardItem;
  item->setData(kGroupItem, kItemTypeRole);
  item->setData(group_id, kGroupIdRole);
  const bool venue = group_id == context.room_id;
  if (venue) {
    item->setText(QObject::tr("Main venue"));
    item->setForeground(QBrush(QColor(kMainVenueColor)));
  } else {
    item->setText(name);
  }
  auto* icon = new QStandardItem;
  if (ShowsMoreIcon(group_id, context))
    icon->setIcon(more_icon_);
  const QList<QStandardItem*> row = {item, new QStandardItem, icon};
  if (venue)
    model_->insertRow(0, row);
  else
    model_->appendRow(row);
  UpdateAccountCount(item);
  return item;
}

void ConfGroupDiscussionTree::RemoveGroup(uint32_t group_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (QStandardItem* item = FindGroupItem(group_id))
    model_->removeRow(item->row());
}

QStandardItem* ConfGroupDiscussionTree::FindGroupItem(uint32_t group_id) const {
  for (int row = 0; row < model_->rowCount(); ++row) {
    QStandardItem* item = model_->item(row);
    if (item->data(kGroupIdRole).toUInt() == group_id)
      return item;
  }
  return nullptr;
}

QStandardItem* ConfGroupDiscussionTree::ItemAt(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model_)
    return nullptr;
  return model_->itemFromIndex(index.siblingAtColumn(kNameColumn));
}

QStandardItem* ConfGroupDiscussionTree::FindAccountItem(
    QStandardItem* group_item,
    const QString& account) const {
  for (int row = 0; row < group_item->rowCount(); ++row) {
    QStandardItem* item = group_item->child(row);
    if (item->data(kAccountRole).toString() == account)
      return item;
  }
  return nullptr;
}

void ConfGroupDiscussionTree::AddAccountItem(QStandardItem* group_item,
                                             const QString& account,
                                             const QString& name,
                                             bool joined,
                                             const Context& context) {
  auto* item = new QStandardItem(AccountText(name, joined));
  item->setData(kAccountItem, kItemTypeRole);
  item->setData(account, kAccountRole);
  item->setData(name, kNameRole);
  item->setData(joined, kJoinedRole);
  auto* icon = new QStandardItem;
  if (context.manager && account != context.self_account)
    icon->setIcon(enter_icon_);
  group_item->appendRow({item, new QStandardItem, icon});
}

void ConfGroupDiscussionTree::UpdateAccountItem(QStandardItem* item,
                                                const QString& name,
                                                bool joined) {
  const bool was_joined = item->data(kJoinedRole).toBool();
  if (item->data(kNameRole).toString() == name && was_joined == joined)
    return;
  item->setText(AccountText(name, joined));
  item->setData(name, kNameRole);
  if (was_joined != joined)
    item->setData(joined, kJoinedRole);
}

void ConfGroupDiscussionTree::UpdateAccountCount(QStandardItem* group_item) {
  const int row = group_item->row();
  if (QStandardItem* count = model_->item(row, kCountColumn))
    count->setText(CountText(group_item->rowCount()));
}

void ConfGroupDiscussionTree::AddAccountToGroup(uint32_t group_id,
                                                const QString& account,
                                                const QString& name,
                                                bool joined) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QStandardItem* group_item = FindGroupItem(group_id);
  if (!group_item)
    return;
  if (QStandardItem* item = FindAccountItem(group_item, account)) {
    UpdateAccountItem(item, name, joined);
    return;
  }
  AddAccountItem(group_item, account, name, joined, ReadContext());
  UpdateAccountCount(group_item);
  expand(group_item->index());
}

void ConfGroupDiscussionTree::RemoveAccountFromGroup(uint32_t group_id,
                                                     const QString& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QStandardItem* group_item = FindGroupItem(group_id);
  if (!group_item)
    return;
  if (QStandardItem* item = FindAccountItem(group_item, account)) {
    group_item->removeRow(item->row());
    UpdateAccountCount(group_item);
  }
}

void ConfGroupDiscussionTree::MoveAccountToGroup(const QString& account,
                                                 uint32_t group_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QStandardItem* from = nullptr;
  QStandardItem* item = nullptr;
  for (int row = 0; row < model_->rowCount() && !item; ++row) {
    from = model_->item(row);
    item = FindAccountItem(from, account);
  }
  if (!item || from->data(kGroupIdRole).toUInt() == group_id)
    return;
  const QString name = item->data(kNameRole).toString();
  const bool joined = item->data(kJoinedRole).toBool();
  from->removeRow(item->row());
  UpdateAccountCount(from);
  if (group_id != ConfDataCenter::GetInstance(true)->GetStartupRoomId()) {
    AddAccountToGroup(group_id, account, name, false);
    return;
  }
  // Back in the main venue only a member who had joined a group shows;
  // one who had not is in no group at all.
  if (joined)
    AddAccountToGroup(group_id, account, name, true);
}

std::map<QString, QString> ConfGroupDiscussionTree::GetGroupAccounts(
    uint32_t group_id) const {
  std::map<QString, QString> accounts;
  if (QStandardItem* group_item = FindGroupItem(group_id)) {
    for (int row = 0; row < group_item->rowCount(); ++row) {
      const QStandardItem* item = group_item->child(row);
      accounts[item->data(kAccountRole).toString()] =
          item->data(kNameRole).toString();
    }
  }
  return accounts;
}

std::map<QString, uint32_t> ConfGroupDiscussionTree::GetAccountGroups() const {
  std::map<QString, uint32_t> groups;
  for (int row = 0; row < model_->rowCount(); ++row) {
    const QStandardItem* group_item = model_->item(row);
    const uint32_t id = group_item->data(kGroupIdRole).toUInt();
    for (int child = 0; child < group_item->rowCount(); ++child)
      groups[group_item->child(child)->data(kAccountRole).toString()] = id;
  }
  return groups;
}

uint32_t ConfGroupDiscussionTree::GetAccountGroupID(
    const QString& account) const {
  for (int row = 0; row < model_->rowCount(); ++row) {
    QStandardItem* group_item = model_->item(row);
    if (FindAccountItem(group_item, account))
      return group_item->data(kGroupIdRole).toUInt();
  }
  return 0;
}

int ConfGroupDiscussionTree::AccountCount(uint32_t group_id) const {
  const QStandardItem* group_item = FindGroupItem(group_id);
  return group_item ? group_item->rowCount() : 0;
}

}  // namespace conf
