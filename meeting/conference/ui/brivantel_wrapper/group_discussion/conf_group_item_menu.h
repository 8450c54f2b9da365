// A group row's menu on the group discussion page: "Join" while the
// discussion runs, "Assign account", "Rename group" and "Remove group"
// while it is planned. The chosen action is emitted with the row's group
// id; the page acts on it. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ITEM_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ITEM_MENU_H_

#include <cstdint>

#include <QObject>

#include "widgets/custom_menu.h"

class QAction;

namespace conf {

class ConfGroupItemMenu : public CustomMenu {
  Q_OBJECT

 public:
  // The actions' data.
  enum Action { kAddAccount = 0, kRename = 1, kDelete = 2, kJoin = 3 };

  ConfGroupItemMenu(bool started, uint32_t group_id, QWidget* parent);
  ConfGroupItemMenu(const ConfGroupItemMenu&) = delete;
  ConfGroupItemMenu& operator=(const ConfGroupItemMenu&) = delete;
  ~ConfGroupItemMenu() override;

 signals:
  void sig_AddAccount(uint32_t group_id);
  void sig_Rename(uint32_t group_id);
  void sig_Delete(uint32_t group_id);
  void sig_Join(uint32_t group_id);

 public slots:
  void slot_ActionGroup(QAction* action);

 private:
  const bool started_;
  const uint32_t group_id_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_ITEM_MENU_H_
