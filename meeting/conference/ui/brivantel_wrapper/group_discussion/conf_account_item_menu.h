// An account row's menu on the group discussion page: "Move to", emitted
// with the row's account exactly as the menu was given it. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_ACCOUNT_ITEM_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_ACCOUNT_ITEM_MENU_H_

#include <string>

#include <QObject>

#include "widgets/custom_menu.h"

class QAction;

namespace conf {

class ConfAccountItemMenu : public CustomMenu {
  Q_OBJECT

 public:
  enum Action { kMoveToGroup = 0 };

  ConfAccountItemMenu(const std::string& account, QWidget* parent);
  ConfAccountItemMenu(const ConfAccountItemMenu&) = delete;
  ConfAccountItemMenu& operator=(const ConfAccountItemMenu&) = delete;
  ~ConfAccountItemMenu() override;

 signals:
  void sig_MoveToGroup(std::string account);

 public slots:
  void slot_ActionGroup(QAction* action);

 private:
  const std::string account_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_ACCOUNT_ITEM_MENU_H_
