/*
 * Turns each table row into a menu action that carries the order code itself as its data. A click
 * passes that code on to the views' item pop-up target, so the handler needs neither the table nor
 * the row number. The menu keeps no state of its own between clicks.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_item_order_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_page_interface.h"

namespace {

struct OrderRow {
  const char* text;
  const char* icon;
  int order;
};

// The codes follow neither the entries' order nor their names.
constexpr OrderRow kOrders[] = {
    {QT_TRANSLATE_NOOP("QObject", "Top"), "whiteboard/top.png", wb::kOrderTop},
    {QT_TRANSLATE_NOOP("QObject", "Upward"), "whiteboard/upward.png",
     wb::kOrderUp},
    {QT_TRANSLATE_NOOP("QObject", "Down"), "whiteboard/down.png",
     wb::kOrderDown},
    {QT_TRANSLATE_NOOP("QObject", "Bottom"), "whiteboard/bottom.png",
     wb::kOrderBottom},
};

}  // namespace

WBItemOrderMenu::WBItemOrderMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

WBItemOrderMenu::~WBItemOrderMenu() = default;

void WBItemOrderMenu::InitUI() {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_menu.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  auto* group = new QActionGroup(this);
  // The entries are commands, not a choice among states, so none stays checked; the group only
  // gathers their clicks into one connection.
  group->setExclusive(false);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnActionTriggered(action); });
  for (const OrderRow& row : kOrders) {
    QAction* action = addAction(WbTr(row.text));
    action->setIcon(QIcon(center->ResourcePath(row.icon)));
    action->setData(row.order);
    group->addAction(action);
  }
}

void WBItemOrderMenu::OnActionTriggered(QAction* action) {
  if (!action)
    return;
  // The target is looked up anew at each click and not kept, as it may be gone by then. Without a
  // wrapper or a target the click does nothing.
  WhiteboardWrapper* wrapper = WbWrapper();
  if (wb::IWBPopupMenu::Target* target =
          wrapper ? wrapper->GetPopupMenuTarget() : nullptr) {
    target->OnItemOrderChanged(action->data().toInt());
  }
}
