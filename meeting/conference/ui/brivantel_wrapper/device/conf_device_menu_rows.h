// The rows the device menus share: the title row that keeps the menu open,
// the menu's style sheets, and the entries that open other windows. UI
// thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_MENU_ROWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_MENU_ROWS_H_

#include <QString>
#include <QVariant>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class QWidgetAction;

namespace conf {

// Loads "general.qss" and "device_menu.qss" of the theme and applies them,
// joined, when the result is not empty.
void ApplyDeviceMenuStyle(QMenu* menu);

// Marks a row the menu must not close on.
void KeepMenuOpen(QAction* row);

// How far in from the menu's sides a title row's text stands.
inline constexpr int kDeviceMenuTitleIndent = 10;

// A row with `text` (label "device_menu_title") in the settings' font 13,
// indented by `kDeviceMenuTitleIndent`, which keeps the menu open.
QWidgetAction* AddDeviceMenuTitle(QMenu* menu, const QString& text);

// An entry of `group` that opens `window`, with `data`; disabled, with
// the tool tip of windows this version lacks, while there is no such
// window.
QAction* AddDeviceMenuWindowEntry(QMenu* menu,
                                  QActionGroup* group,
                                  const QString& text,
                                  const QVariant& data,
                                  ConfWindow window);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_MENU_ROWS_H_
