// The rows the device menus share: the title row that keeps the menu open,
// the menu's style sheets, and the entries for windows this version does
// not have yet. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DEVICE_MENU_ROWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DEVICE_MENU_ROWS_H_

#include <QString>
#include <QVariant>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class QWidgetAction;

namespace conf {

// The windows a device menu entry opens.
enum class DeviceMenuWindow {
  kAudioTest,
  kAudioSettings,
  kVideoSettings,
};

// Whether this version has the window; an entry for one it lacks is shown
// disabled with the tool tip "Not available in this version".
bool IsDeviceMenuWindowAvailable(DeviceMenuWindow window);

// Loads "general.qss" and "device_menu.qss" of the theme and applies them,
// joined, when the result is not empty.
void ApplyDeviceMenuStyle(QMenu* menu);

// Marks a row the menu must not close on.
void KeepMenuOpen(QAction* row);

// A row with `text` in the settings' font 13, which keeps the menu open.
QWidgetAction* AddDeviceMenuTitle(QMenu* menu, const QString& text);

// An entry of `group` that opens `window`, with `data`.
QAction* AddDeviceMenuWindowEntry(QMenu* menu,
                                  QActionGroup* group,
                                  const QString& text,
                                  const QVariant& data,
                                  DeviceMenuWindow window);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DEVICE_MENU_ROWS_H_
