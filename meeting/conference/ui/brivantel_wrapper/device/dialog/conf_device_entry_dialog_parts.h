// The parts the dialogs that add and connect external devices share: the
// button group that routes their clicks by id, the padded column of their
// content, their check boxes, the "Add device" / "Connect" and "Cancel"
// row, and their error box. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_DEVICE_ENTRY_DIALOG_PARTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_DEVICE_ENTRY_DIALOG_PARTS_H_

#include <functional>
#include <initializer_list>

#include <QString>

class QButtonGroup;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace conf {

// A non-exclusive group on `workspace` whose clicks go to `on_click`.
QButtonGroup* MakeEntryButtonGroup(QWidget* workspace,
                                   std::function<void(int)> on_click);

// The vertical box of the content: spacing 10, margins 20.
QVBoxLayout* MakeEntryColumn(QWidget* workspace);

// A check box (its text translated, context "QObject") spanning the
// grid's three columns.
struct EntrySwitch {
  const char* text;
  int id;
  bool checked;
};
void AddEntrySwitches(QGridLayout* grid,
                      int first_row,
                      QWidget* workspace,
                      QButtonGroup* group,
                      std::initializer_list<EntrySwitch> switches);

// The button row below the content: a stretch, "save_btn" (the default
// button, "Connect" for a kept entry, else "Add device") and "cancel_btn".
void AddEntryButtonRow(QVBoxLayout* column,
                       QWidget* workspace,
                       QButtonGroup* group,
                       bool kept,
                       int save_id,
                       int cancel_id);

// Enables or disables the group's buttons with these ids.
void SetEntryButtonsEnabled(QButtonGroup* group,
                            std::initializer_list<int> ids,
                            bool enabled);

// A critical box titled "Error" over `parent`; modal boxes run their own
// loop before this returns.
void ShowEntryError(QWidget* parent, const QString& text, bool modal = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_DEVICE_ENTRY_DIALOG_PARTS_H_
