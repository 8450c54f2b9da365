#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_list_page.h"

#include <list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_account_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_account_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_ids.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_setting_menu.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using Tree = ConfGroupDiscussionTree;

constexpr int kInputWidth = 320;
constexpr int kPickHeightGap = 15;

Business* EngineBusiness() {
  ConfBusinessWrapper* wrapper =
      ConfDataCenter::GetInstance(true)->business_wrapper();
  return wrapper ? wrapper->business() : nullptr;
}

// -2000 where there is no business module to ask.
constexpr int32_t kNoBusiness = -2000;

}  // namespace

ConfGroupDiscussionListPage::ConfGroupDiscussionListPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfGroupDiscussionListPage::~ConfGroupDiscussionListPage() = default;

void ConfGroupDiscussionListPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tree_ = new ConfGroupDiscussionTree(this);
  tree_->setObjectName("group_treeview");
  layout->addWidget(tree_);
  connect(tree_, &QAbstractItemView::clicked, this,
          &ConfGroupDiscussionListPage::slot_ItemClicked);
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    connect(control, &ConfControlCenter::sig_GetAccountGroupID, this,
            &ConfGroupDiscussionListPage::slot_GetAccountGroupID);
  }
}

void ConfGroupDiscussionListPage::LoadGroups(const QConfGroup& group,
                                             bool clear) {
  tree_->LoadGroups(group, clear);
}

void ConfGroupDiscussionListPage::SaveGroups() {
  ConfDataCenter::GetInstance(true)->vote_group_records().SetGroupList(
      tree_->BuildGroupRecord());
}

void ConfGroupDiscussionListPage::ShowSettingMenu(const QRect& anchor) {
  auto* menu = new ConfGroupSettingMenu(this);
  menu->setEnabled(!tree_->started());
  menu->PopupAt(anchor, 1, 3, QPoint());
}

void ConfGroupDiscussionListPage::AddGroup() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfVoteGroupRecords& records = center->vote_group_records();
  const uint32_t room = center->GetStartupRoomId();
  QStandardItemModel* model = tree_->item_model();
  std::set<uint32_t> taken;
  for (int row = 0; row < model->rowCount(); ++row)
    taken.insert(model->item(row)->data(Tree::kGroupIdRole).toUInt());
  const uint16_t counter = records.group_counter();
  const std::optional<uint32_t> number =
      ChooseGroupNumber(counter, room, taken);
  if (model->rowCount() >= kMaxGroups || !number) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("A maximum of %1 discussion groups can be created!")
            .arg(kMaxGroups),
        QString(), true);
    return;
  }
  CustomInputDialog input(QObject::tr("Discussion group %1").arg(counter),
                          false, parentWidget());
  input.setMinimumWidth(kInputWidth);
  input.SetTitle(QObject::tr("Add discussion group"));
  input.SetInputLabel(QObject::tr("Please input discussion group name."));
  input.SetButtonTexts(QObject::tr("Add"), QObject::tr("Cancel"));
  if (input.exec() != QDialog::Accepted || input.GetText().isEmpty())
    return;
  tree_->AddGroup(MakeGroupId(room, *number), input.GetText());
  records.RaiseGroupCounter();
}

bool ConfGroupDiscussionListPage::StartGroupDiscussion() {
  const QConfGroup record = tree_->BuildGroupRecord();
  if (record->grouping_list_size() == 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("At least one discussion group is required."), QString(),
        true);
    return false;
  }
  Business* business = EngineBusiness();
  const int32_t result =
      business ? business->StartGroupDiscussion(record) : kNoBusiness;
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Start group discussion failure! %1(Error code "
                              "%2)"),
            result),
        QString(), true);
    return false;
  }
  return true;
}

bool ConfGroupDiscussionListPage::StopGroupDiscussion() {
  Business* business = EngineBusiness();
  const int32_t result =
      business ? business->StopGroupDiscussion() : kNoBusiness;
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Stop group discussion failure! %1(Error code "
                              "%2)"),
            result),
        QString(), true);
    return false;
  }
  return true;
}

void ConfGroupDiscussionListPage::slot_ItemClicked(const QModelIndex& index) {
  QStandardItem* item = tree_->ItemAt(index);
  if (!item)
    return;
  CustomMenu* menu = nullptr;
  switch (item->data(Tree::kItemTypeRole).toInt()) {
    case Tree::kAccountItem: {
      QStandardItem* icon = tree_->item_model()->itemFromIndex(
          index.siblingAtColumn(Tree::kIconColumn));
      if (index.column() != Tree::kIconColumn || !icon ||
          icon->icon().isNull()) {
        return;
      }
      auto* account_menu = new ConfAccountItemMenu(
          item->data(Tree::kAccountRole).toString().toStdString(), this);
      connect(account_menu, &ConfAccountItemMenu::sig_MoveToGroup, this,
              &ConfGroupDiscussionListPage::slot_MoveToGroup);
      menu = account_menu;
      break;
    }
    case Tree::kGroupItem: {
      const uint32_t id = item->data(Tree::kGroupIdRole).toUInt();
      if (id == ConfDataCenter::GetInstance(true)->GetStartupRoomId() ||
          index.column() != Tree::kIconColumn) {
        return;
      }
      const bool started = tree_->started();
      auto* group_menu = new ConfGroupItemMenu(started, id, this);
      if (started) {
        connect(group_menu, &ConfGroupItemMenu::sig_Join, this,
                &ConfGroupDiscussionListPage::slot_Join);
      } else {
        connect(group_menu, &ConfGroupItemMenu::sig_AddAccount, this,
                &ConfGroupDiscussionListPage::slot_AddAccount);
        connect(group_menu, &ConfGroupItemMenu::sig_Rename, this,
                &ConfGroupDiscussionListPage::slot_Rename);
        connect(group_menu, &ConfGroupItemMenu::sig_Delete, this,
                &ConfGroupDiscussionListPage::slot_Delete);
      }
      menu = group_menu;
      break;
    }
    default:
      return;
  }
  QRect rect = tree_->visualRect(index);
  rect.moveTopLeft(tree_->viewport()->mapToGlobal(rect.topLeft()));
  menu->PopupAt(rect, 3, 9, QPoint());
}

void ConfGroupDiscussionListPage::slot_GetAccountGroupID(std::string account,
                                                         uint32_t& group_id) {
  group_id = tree_->GetAccountGroupID(QString::fromStdString(account));
}

void ConfGroupDiscussionListPage::slot_Rename(uint32_t group_id) {
  QStandardItem* item = tree_->FindGroupItem(group_id);
  if (!item)
    return;
  CustomInputDialog input(item->text(), true, parentWidget());
  input.setMinimumWidth(kInputWidth);
  input.SetTitle(QObject::tr("Rename discussion group"));
  input.SetInputLabel(QObject::tr("Please input discussion group name."));
  input.SetButtonTexts(QObject::tr("Rename"), QObject::tr("Cancel"));
  if (input.exec() != QDialog::Accepted || input.GetText().isEmpty())
    return;
  // The dialog may have outlived the row.
  if (QStandardItem* still = tree_->FindGroupItem(group_id))
    still->setText(input.GetText());
}

void ConfGroupDiscussionListPage::slot_Delete(uint32_t group_id) {
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Do you want to delete this discussion group?\r\nAfter "
                      "deletion, users under the group will be restored to "
                      "the unassigned list.")) != MessageBoxWidget::kYes) {
    return;
  }
  tree_->RemoveGroup(group_id);
}

void ConfGroupDiscussionListPage::slot_AddAccount(uint32_t group_id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  std::map<QString, QString> members = tree_->GetGroupAccounts(group_id);
  const std::map<QString, uint32_t> placed = tree_->GetAccountGroups();
  std::list<std::string> online;
  if (ConfControlCenter* control = center->control_center())
    emit control->sig_LoadOnlineAccountList(online, false);
  std::vector<QConfGroupAttendeeInfo> candidates;
  auto add = [&](const std::string& account, const std::string& name,
                 bool joined) {
    QConfGroupAttendeeInfo info;
    info.Mutable()->set_account(account);
    info.Mutable()->set_name(name);
    info.Mutable()->set_joined(joined);
    candidates.push_back(info);
  };
  for (const std::string& account : online) {
    const QString key = QString::fromStdString(account);
    auto group = placed.find(key);
    if (group != placed.end() && group->second != group_id)
      continue;
    const bool checked = members.erase(key) > 0;
    std::string name;
    if (const std::optional<QConfAttendee> attendee =
            center->FindAttendee(account)) {
      name = attendee->Get().name();
    }
    add(account, name.empty() ? account : name, checked);
  }
  // Members who are not online follow, by account.
  for (const auto& [account, name] : members)
    add(account.toStdString(), name.toStdString(), true);

  auto* dialog = new ConfGroupAccountSelectDialog(group_id, this);
  dialog->setFixedSize(300, height() - kPickHeightGap);
  dialog->AddAccounts(candidates);
  connect(dialog, &ConfGroupAccountSelectDialog::sig_UpdateAccountToGroup, this,
          &ConfGroupDiscussionListPage::slot_UpdateAccountToGroup);
  ShowPickWindow(dialog);
}

void ConfGroupDiscussionListPage::slot_UpdateAccountToGroup(QString account,
                                                            QString name,
                                                            uint32_t group_id,
                                                            bool is_add) {
  if (is_add)
    tree_->AddAccountToGroup(group_id, account, name, false);
  else
    tree_->RemoveAccountFromGroup(group_id, account);
}

void ConfGroupDiscussionListPage::slot_MoveToGroup(std::string account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const uint32_t room = center->GetStartupRoomId();
  const QString key = QString::fromStdString(account);
  auto* dialog = new ConfGroupSelectDialog(key, this);
  dialog->setFixedSize(300, height() - kPickHeightGap);
  const QConfGroup record = tree_->BuildGroupRecord();
  uint32_t current = 0;
  bool found = false;
  for (const ConfGroup_Grouping& grouping : record->grouping_list()) {
    if (!found) {
      for (const ConfGroup_AttendeeInfo& member : grouping.attendee_list())
        found = found || member.account() == account;
      if (found) {
        current = grouping.group_id();
        continue;
      }
    }
    dialog->AddGroupItem(grouping.group_id(),
                         QString::fromStdString(grouping.name()),
                         grouping.attendee_list_size());
  }
  if (!tree_->started()) {
    // Everybody but the own participant, whom a plan never holds; the
    // engine's count leaves the own record out already.
    Base* engine = center->GetEngine();
    const int count = engine ? engine->GetAttendeeCount() : 0;
    dialog->AddGroupItem(room, QObject::tr("Unassigned group"), count);
  } else if (found && current != room && tree_->FindGroupItem(room)) {
    dialog->AddGroupItem(room, QObject::tr("Main venue"),
                         tree_->AccountCount(room));
  }
  connect(dialog, &ConfGroupSelectDialog::sig_MoveAccountToGroup, this,
          &ConfGroupDiscussionListPage::slot_MoveAccountToGroup);
  ShowPickWindow(dialog);
}

void ConfGroupDiscussionListPage::slot_MoveAccountToGroup(std::string account,
                                                          uint32_t group_id) {
  const QString key = QString::fromStdString(account);
  if (tree_->started()) {
    ConfControlCenter* control =
        ConfDataCenter::GetInstance(true)->control_center();
    const int result =
        control ? control->MoveAccountToGroup(account, group_id) : kNoBusiness;
    if (result != 0) {
      ShowToast(ErrorCodeText(
                    QT_TRANSLATE_NOOP("QObject",
                                      "Move account to group failure! %1(Error "
                                      "code %2)"),
                    result),
                nullptr, kToastMs);
      return;
    }
  }
  tree_->MoveAccountToGroup(key, group_id);
}

void ConfGroupDiscussionListPage::slot_Join(uint32_t group_id) {
  if (!tree_->started())
    return;
  QStandardItem* item = tree_->FindGroupItem(group_id);
  if (!item)
    return;
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Do you want to join \"%1\"?").arg(item->text())) !=
      MessageBoxWidget::kYes) {
    return;
  }
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* control = center->control_center();
  const int result =
      control ? control->MoveAccountToGroup(center->GetSelfAccount(), group_id)
              : kNoBusiness;
  if (result != 0) {
    ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                                "QObject",
                                "Join group discussion failure! %1(Error code "
                                "%2)"),
                            result),
              nullptr, kToastMs);
  }
}

void ConfGroupDiscussionListPage::ShowPickWindow(QWidget* window) {
  const QWidget* anchor = parentWidget() ? parentWidget() : this;
  window->move(mapToGlobal(anchor->geometry().topRight()));
  window->show();
  window->activateWindow();
}

}  // namespace conf
