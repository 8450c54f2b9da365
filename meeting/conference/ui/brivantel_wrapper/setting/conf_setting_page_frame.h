// The frame every page of the "System setting" dialog shares: a scrolling
// content column, group boxes with their grids, the combo boxes the style
// sheet reaches, the read-only folder edits with their chooser, and the
// room's start-up options read once while a page is built.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_PAGE_FRAME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_PAGE_FRAME_H_

#include <QString>
#include <optional>

#include "meeting/conference/common/conf_records.h"

class CustomComboBox;
class QAbstractButton;
class QButtonGroup;
class QObject;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace conf {

class ConfDataCenter;

// How long a page's failure toasts stay.
inline constexpr int kSettingToastMilliseconds = 3000;

// Gives `page` a margin-less column holding a drag-scrolling area whose
// content column (spacing 20, margin 10) is returned; its widget is the
// layout's parent widget.
QVBoxLayout* BuildSettingPageFrame(QWidget* page);

// A group box titled `title` in `content` with the pages' grid: vertical
// spacing 15, margins 30, 20, 30, 20.
QGridLayout* AddSettingGroup(QVBoxLayout* content,
                             const QString& title,
                             QGroupBox** box = nullptr);

// A kit combo named `name` whose items the style sheet reaches.
CustomComboBox* MakeSettingCombo(QWidget* parent, const char* name);

// Selects the first item whose user-role data is `value`; none when no item
// has it. The combo's signals are not blocked.
void SelectComboValue(QComboBox* combo, int value);

// Shows a folder in a read-only edit: text and tool tip, start visible.
void ShowFolderInEdit(QLineEdit* edit, const QString& folder);

// The advanced toggle's text by its state: "Hide advanced setting" when
// ticked, "Display advanced setting" when not.
void UpdateAdvancedCheckText(QAbstractButton* box);

// Asks for a folder below `start` with the standard directory dialog;
// empty when cancelled, else the folder in native separators.
QString ChooseSettingFolder(QWidget* parent, const QString& start);

// An area of controls that one choice of the page (a radio button or a
// box, `choice`) enables: made enabled or not, and while it is disabled
// every button in it without a tool tip of its own names that choice in
// its tool tip. The choice is remembered for EnableSettingArea.
void MakeSettingArea(QWidget* area,
                     const QAbstractButton* choice,
                     bool enabled);
// Enables or disables an area made by MakeSettingArea, its tool tips with
// it.
void EnableSettingArea(QWidget* area, bool enabled);

// The non-exclusive group of a page's buttons, whose ids select the
// action.
QButtonGroup* MakeActionGroup(QObject* parent);

// The "Setting" button of a recording or live kind: refuses with a toast
// over `page` while the mixed (`mix`) or desktop video source is in use;
// otherwise pops that source's setting menu up at `button`.
void OpenVideoSourceSetting(QWidget* page, QWidget* button, bool mix);

// The own-window box of the screen share, record and live pages: tells what
// a running share changes, then stores whether the program's windows are
// shared (they are when the box is not ticked).
void ForbidOwnWindows(bool forbid, bool from_share_page);

// The data center, made when missing.
ConfDataCenter* SettingCenter();

// Saves the user settings; nothing without them.
void SaveSettings();

// Writes `value` and saves the settings only when it differs.
template <typename T>
void StoreSetting(T* stored, const T& value) {
  if (*stored == value)
    return;
  *stored = value;
  SaveSettings();
}

// The page's combo of that object name, or null.
QComboBox* FindSettingCombo(const QWidget* page, const char* name);

// The room's start-up options as the engine has them; none without an
// engine or a record.
std::optional<QConfStartupOptions> SettingStartupOptions();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_PAGE_FRAME_H_
