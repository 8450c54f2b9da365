// The tree of a group discussion's groups and their members: top-level
// group rows ("%1 accounts" beside each, the more icon where the user may
// act on the group) and account rows under them ("%1 (Not joined)" while a
// running discussion waits for the member, the enter icon where a group
// manager may move the member). While a discussion runs and the user
// manages the groups (role 4 or a host), the room's own entry stands first
// as "Main venue" with the members who stayed there.
//
// A passive view: the list page edits the rows and loads the records the
// group discussion dialog receives; the tree builds the record that is
// stored or sent from its rows. Whatever a loaded record says, an account
// stands under at most one group row (the first grouping that lists it),
// groupings that repeat a group id make no second row, and a grouping with
// the room's id never becomes a group of the plan. Names are shown as
// plain text. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_TREE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_TREE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <QColor>
#include <QIcon>
#include <QString>
#include <QTreeView>

#include "base/sequence_checker.h"
#include "meeting/conference/common/conf_records.h"

class QStandardItem;
class QStandardItemModel;

namespace conf {

class ConfGroupDiscussionTree : public QTreeView {
 public:
  // Item data of a row's first-column item.
  enum Role {
    kItemTypeRole = Qt::UserRole,  // 0 group row, 1 account row
    kGroupIdRole,                  // uint32 (group rows)
    kAccountRole,                  // QString (account rows)
    kNameRole,                     // QString (account rows)
    kJoinedRole,                   // bool (account rows)
  };
  enum ItemType { kGroupItem = 0, kAccountItem = 1 };
  enum Column { kNameColumn = 0, kCountColumn = 1, kIconColumn = 2 };
  // The main venue's text colour, #F6B93F.
  static constexpr QRgb kMainVenueColor = qRgb(246, 185, 63);

  explicit ConfGroupDiscussionTree(QWidget* parent);
  ConfGroupDiscussionTree(const ConfGroupDiscussionTree&) = delete;
  ConfGroupDiscussionTree& operator=(const ConfGroupDiscussionTree&) = delete;
  ~ConfGroupDiscussionTree() override;

  // Whether the last loaded record had a starter: the discussion runs.
  bool started() const { return started_; }
  QStandardItemModel* item_model() const { return model_; }

  // Brings the rows in line with `group` (after removing all of them when
  // `clear`). Rows of groups that stay keep their place and text.
  void LoadGroups(const QConfGroup& group, bool clear);
  // The plan of the rows: the stored record's four settings, the own
  // account as starter, one grouping per group row but the main venue.
  QConfGroup BuildGroupRecord() const;
  // Appends a group row (the main venue's row goes first); its item.
  QStandardItem* AddGroup(uint32_t group_id, const QString& name);
  void RemoveGroup(uint32_t group_id);
  QStandardItem* FindGroupItem(uint32_t group_id) const;
  // The first-column item of the index's row; null for none.
  QStandardItem* ItemAt(const QModelIndex& index) const;
  void AddAccountToGroup(uint32_t group_id,
                         const QString& account,
                         const QString& name,
                         bool joined);
  void RemoveAccountFromGroup(uint32_t group_id, const QString& account);
  void MoveAccountToGroup(const QString& account, uint32_t group_id);
  // Account to name over the group's rows; empty for a missing group.
  std::map<QString, QString> GetGroupAccounts(uint32_t group_id) const;
  // Account to group id over every account row (the lower group wins).
  std::map<QString, uint32_t> GetAccountGroups() const;
  // The first group holding the account, 0 when none does.
  uint32_t GetAccountGroupID(const QString& account) const;
  // How many account rows stand under the group (0 for a missing one).
  int AccountCount(uint32_t group_id) const;
  // Whether the own participant manages the groups, for a tree without a
  // room (the fuzz target); none reads the own record again.
  void set_own_role4_for_testing(std::optional<bool> own_role4) {
    own_role4_for_testing_ = own_role4;
  }

 private:
  // What the rows' rules read of the room, taken once per operation.
  struct Context {
    uint32_t room_id = 0;
    QString self_account;
    // The own participant manages the groups (IsSelfGroupManager).
    bool manager = false;
  };
  struct Member {
    QString name;
    bool joined = false;
  };
  Context ReadContext() const;
  void InitUI();
  void UpdateAccountCount(QStandardItem* group_item);
  // `members` is the grouping's list as the rows should show it.
  void SyncGroupAccounts(QStandardItem* group_item,
                         std::map<QString, Member> members,
                         const Context& context);
  QStandardItem* FindAccountItem(QStandardItem* group_item,
                                 const QString& account) const;
  void AddAccountItem(QStandardItem* group_item,
                      const QString& account,
                      const QString& name,
                      bool joined,
                      const Context& context);
  void UpdateAccountItem(QStandardItem* item, const QString& name, bool joined);
  QString AccountText(const QString& name, bool joined) const;
  bool ShowsMoreIcon(uint32_t group_id, const Context& context) const;

  QStandardItemModel* const model_;
  bool started_ = false;
  std::optional<bool> own_role4_for_testing_;
  QIcon more_icon_;
  QIcon enter_icon_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_TREE_H_
