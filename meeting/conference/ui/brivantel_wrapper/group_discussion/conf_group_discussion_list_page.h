// The group discussion dialog's page of breakout groups. While a
// discussion is planned it adds, names, fills and removes groups and
// moves accounts between them in its tree; the plan reaches the data
// center when the dialog closes and the server with the start request.
// While one runs it moves accounts through the server, lets the user join
// a group and stops the discussion. The tree's started flag tells the two
// states apart. The page turns the tree's clicks into the row menus and
// the pick-lists. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_LIST_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_LIST_PAGE_H_

#include <cstdint>
#include <string>

#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QWidget>

#include "base/sequence_checker.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

class ConfGroupDiscussionTree;

class ConfGroupDiscussionListPage : public QWidget {
 public:
  // The most top-level rows the tree takes.
  static constexpr int kMaxGroups = 64;
  static constexpr int kToastMs = 3000;

  explicit ConfGroupDiscussionListPage(QWidget* parent);
  ConfGroupDiscussionListPage(const ConfGroupDiscussionListPage&) = delete;
  ConfGroupDiscussionListPage& operator=(const ConfGroupDiscussionListPage&) =
      delete;
  ~ConfGroupDiscussionListPage() override;

  ConfGroupDiscussionTree* tree() const { return tree_; }

  void LoadGroups(const QConfGroup& group, bool clear);
  // Stores the tree's plan in the data center.
  void SaveGroups();
  void ShowSettingMenu(const QRect& anchor);
  void AddGroup();
  // True when the request went out.
  bool StartGroupDiscussion();
  bool StopGroupDiscussion();

  // The handlers of the tree, the menus and the pick-lists.
  void slot_ItemClicked(const QModelIndex& index);
  void slot_GetAccountGroupID(std::string account, uint32_t& group_id);
  void slot_Rename(uint32_t group_id);
  void slot_Delete(uint32_t group_id);
  void slot_AddAccount(uint32_t group_id);
  void slot_UpdateAccountToGroup(QString account,
                                 QString name,
                                 uint32_t group_id,
                                 bool is_add);
  void slot_MoveToGroup(std::string account);
  void slot_MoveAccountToGroup(std::string account, uint32_t group_id);
  void slot_Join(uint32_t group_id);

 private:
  void InitUI();
  // Fixed beside the page's window, shown and activated.
  void ShowPickWindow(QWidget* window);

  ConfGroupDiscussionTree* tree_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_LIST_PAGE_H_
