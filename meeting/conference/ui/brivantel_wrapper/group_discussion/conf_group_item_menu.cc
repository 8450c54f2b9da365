#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_item_menu.h"

#include <QAction>
#include <QActionGroup>

#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"

namespace conf {

ConfGroupItemMenu::ConfGroupItemMenu(bool started,
                                     uint32_t group_id,
                                     QWidget* parent)
    : CustomMenu(parent), started_(started), group_id_(group_id) {
  ApplyGroupStyleSheet(this);
  auto* group = new QActionGroup(this);
  group->setExclusive(false);
  struct Entry {
    const char* text;
    Action action;
  };
  static constexpr Entry kRunning[] = {
      {QT_TRANSLATE_NOOP("QObject", "Join"), kJoin},
  };
  static constexpr Entry kPlanning[] = {
      {QT_TRANSLATE_NOOP("QObject", "Assign account"), kAddAccount},
      {QT_TRANSLATE_NOOP("QObject", "Rename group"), kRename},
      {QT_TRANSLATE_NOOP("QObject", "Remove group"), kDelete},
  };
  auto add = [&](const auto& entries) {
    for (const Entry& entry : entries) {
      QAction* action = addAction(QObject::tr(entry.text));
      action->setData(static_cast<int>(entry.action));
      group->addAction(action);
    }
  };
  if (started_)
    add(kRunning);
  else
    add(kPlanning);
  connect(group, &QActionGroup::triggered, this,
          &ConfGroupItemMenu::slot_ActionGroup);
}

ConfGroupItemMenu::~ConfGroupItemMenu() = default;

void ConfGroupItemMenu::slot_ActionGroup(QAction* action) {
  switch (action->data().toInt()) {
    case kAddAccount:
      emit sig_AddAccount(group_id_);
      return;
    case kRename:
      emit sig_Rename(group_id_);
      return;
    case kDelete:
      emit sig_Delete(group_id_);
      return;
    case kJoin:
      emit sig_Join(group_id_);
      return;
    default:
      return;
  }
}

}  // namespace conf
