// The bottom row of the dialogs that confirm a recording or a live
// broadcast before it starts: the "Don't prompt again" box, a stretch, the
// accepting button and "Cancel" (which rejects the dialog).
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_START_CONFIRM_ROW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_START_CONFIRM_ROW_H_

class QCheckBox;
class QDialog;
class QPushButton;
class QString;
class QVBoxLayout;

namespace conf {

// Adds the row to `column` of `dialog`: "not_show_check" (ticked when
// `show_setting` is false), "save_btn" titled `accept_text` (the default
// button, returned) and "cancel_btn".
QPushButton* AddStartConfirmRow(QDialog* dialog,
                                QVBoxLayout* column,
                                bool show_setting,
                                const QString& accept_text);

// Stores the inverse of `box`'s state in `*show_setting` and saves the
// settings when that changes the stored value.
void StoreShowSetting(const QCheckBox* box, bool* show_setting);

// A modal critical box titled "Error" over `parent`.
void ShowStartError(QDialog* parent, const QString& text);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_START_CONFIRM_ROW_H_
