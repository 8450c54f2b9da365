#include "meeting/conference/ui/whiteboard_wrapper/wb_file_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPoint>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"

namespace {

// The anchor's bottom-left corner, the menu below and to the right of it.
constexpr int kAnchorBottomLeft = 7;
constexpr int kPopupBelowRight = 9;

}  // namespace

WBFileMenu::WBFileMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

WBFileMenu::~WBFileMenu() = default;

void WBFileMenu::Popup(QWidget* parent, QWidget* anchor) {
  auto* menu = new WBFileMenu(parent);
  menu->PopupAt(anchor, kAnchorBottomLeft, kPopupBelowRight, QPoint(0, 0));
}

void WBFileMenu::InitUI() {
  setObjectName("wb_file_menu");
  const QString sheet =
      WbDataCenter::GetInstance(true)->LoadStyleSheet("general.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnActionTriggered(action); });
  const struct {
    const char* text;
    Entry entry;
  } kEntries[] = {
      {QT_TRANSLATE_NOOP("QObject", "New document"), kNewDocument},
      {QT_TRANSLATE_NOOP("QObject", "Open document"), kOpenDocument},
      {QT_TRANSLATE_NOOP("QObject", "Setting"), kSetting},
  };
  for (const auto& entry : kEntries) {
    if (entry.entry == kSetting)
      addSeparator();
    QAction* action =
        addAction(QCoreApplication::translate("QObject", entry.text));
    action->setData(static_cast<int>(entry.entry));
    group->addAction(action);
  }
}

void WBFileMenu::OnActionTriggered(QAction* action) {
  WbControlCenter* center = WbDataCenter::GetInstance(true)->control_center();
  if (!center || !action)
    return;
  switch (action->data().toInt()) {
    case kNewDocument:
      emit center->sig_NewDocument();
      break;
    case kOpenDocument:
      emit center->sig_OpenDocument();
      break;
    case kSetting:
      center->ShowWhiteboardSetting();
      break;
    default:
      break;
  }
}
