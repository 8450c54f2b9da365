// The form both video source setting menus hold: a titled group box with a
// grid of caption, control and (for sliders) value label, inside the one
// widget action of the menu, which clicks inside do not close. Every
// change is stored in the user settings and saved at once, only when the
// value really changed.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SOURCE_FORM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SOURCE_FORM_H_

#include <cstdint>
#include <functional>

class CustomComboBox;
class ClickedSlider;
class CustomMenu;
class QGridLayout;
class QString;

namespace conf {

// Builds the form on `menu` and returns its grid.
QGridLayout* BuildVideoSourceForm(CustomMenu* menu, const QString& title);

// Row `row`: caption and a combo box named `name`, filled by `fill` with
// the stored value's item selected; then an activation (or, with
// `on_index_change`, every index change) stores the chosen item's value
// through `store` when it differs from what `stored` answers.
CustomComboBox* AddVideoSourceCombo(
    QGridLayout* grid,
    int row,
    const QString& caption,
    const char* name,
    bool on_index_change,
    const std::function<void(CustomComboBox*)>& fill,
    std::function<int32_t()> stored,
    std::function<void(int32_t)> store);

// Row `row`: caption, a horizontal slider named `name` from `minimum` to
// `maximum` at the stored value, and its value label `label_name`.
ClickedSlider* AddVideoSourceSlider(QGridLayout* grid,
                                    int row,
                                    const QString& caption,
                                    const char* name,
                                    const char* label_name,
                                    int minimum,
                                    int maximum,
                                    int page_step,
                                    bool tracking,
                                    std::function<int32_t()> stored,
                                    std::function<void(int32_t)> store);

// The combo box's item whose value equals `value`, or none.
void SelectVideoSourceItem(CustomComboBox* combo, int32_t value);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SOURCE_FORM_H_
