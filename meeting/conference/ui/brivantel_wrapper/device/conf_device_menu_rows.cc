/*
 * Styles a device menu and builds its title rows and window entries, reading the theme and fonts
 * from the data center. The rows and labels are parented to the menu or handed to it, so callers
 * need not delete what they get back.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_menu_rows.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

namespace {

// The settings' font of the device menus' titles.
constexpr int kDeviceMenuTitleFont = 13;

}  // namespace

void ApplyDeviceMenuStyle(QMenu* menu) {
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  // The order matters: where rules of equal weight clash, the later sheet, device_menu.qss, wins
  // over the general one.
  const QString sheet = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral("device_menu.qss"));
  if (!sheet.isEmpty())
    menu->setStyleSheet(sheet);
}

// QMenu itself gives this property no meaning; the menu class in use has to look for it by this
// exact name.
void KeepMenuOpen(QAction* row) {
  row->setProperty("no_hide", true);
}

QWidgetAction* AddDeviceMenuTitle(QMenu* menu, const QString& text) {
  auto* row = new QWidgetAction(menu);
  auto* widget = new QWidget(menu);
  auto* layout = new QHBoxLayout(widget);
  layout->setSpacing(0);
  // In from the menu's edge as far as its separators start, with a little
  // air above: a title at the very edge looks cut off.
  layout->setContentsMargins(kDeviceMenuTitleIndent, 4, kDeviceMenuTitleIndent,
                             0);
  auto* label = new QLabel(text, widget);
  label->setObjectName(QStringLiteral("device_menu_title"));
  // Without settings the label keeps its default font.
  if (ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings())
    label->setFont(settings->fonts[kDeviceMenuTitleFont]);
  layout->addWidget(label);
  row->setDefaultWidget(widget);
  KeepMenuOpen(row);
  menu->addAction(row);
  return row;
}

QAction* AddDeviceMenuWindowEntry(QMenu* menu,
                                  QActionGroup* group,
                                  const QString& text,
                                  const QVariant& data,
                                  ConfWindow window) {
  QAction* action = menu->addAction(text);
  action->setData(data);
  // Joining the group lets one triggered handler serve several entries and tell them apart by
  // their data.
  group->addAction(action);
  // A disabled action does not emit triggered, so the group's handler never sees an entry whose
  // window is unavailable.
  if (!IsWindowAvailable(window)) {
    action->setEnabled(false);
    action->setToolTip(UnavailableWindowToolTip());
    // QMenu hides its actions' tool tips by default. This switches them on for the whole menu, not
    // just this entry.
    menu->setToolTipsVisible(true);
  }
  return action;
}

}  // namespace conf
