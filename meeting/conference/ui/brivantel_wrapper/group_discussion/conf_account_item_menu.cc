/*
 * Builds a one-entry menu whose action carries its command as integer data; the action group
 * passes triggers to one slot, which checks that number and emits the stored account.
 */
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_account_item_menu.h"

#include <QAction>
#include <QActionGroup>

#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"

namespace conf {

ConfAccountItemMenu::ConfAccountItemMenu(const std::string& account,
                                         QWidget* parent)
    : CustomMenu(parent), account_(account) {
  ApplyGroupStyleSheet(this);
  auto* group = new QActionGroup(this);
  group->setExclusive(false);
  QAction* move = addAction(QObject::tr("Move to"));
  move->setData(static_cast<int>(kMoveToGroup));
  group->addAction(move);
  connect(group, &QActionGroup::triggered, this,
          &ConfAccountItemMenu::slot_ActionGroup);
}

ConfAccountItemMenu::~ConfAccountItemMenu() = default;

void ConfAccountItemMenu::slot_ActionGroup(QAction* action) {
  // toInt() yields 0 for an action without data, equal to kMoveToGroup, so further actions need
  // data.
  if (action->data().toInt() == kMoveToGroup)
    emit sig_MoveToGroup(account_);
}

}  // namespace conf
