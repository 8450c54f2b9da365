// The controls both remote setting pages are built of, each made the way
// the style sheets expect it, and the relay codec their requests go out
// through. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_CONTROLS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_CONTROLS_H_

#include <QString>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QSlider;
class QWidget;
class ClickedSlider;
class CustomComboBox;

namespace conf {

class ConfRelayMessage;

// The page's scroll area (without a horizontal bar) filling `page`, and
// its content widget, whose vertical layout takes the page's groups.
QWidget* MakeRemoteSettingContent(QWidget* page);
// A check box in `group` under `id`, placed in `grid`.
void AddRemoteSettingBox(QButtonGroup* group,
                         QGridLayout* grid,
                         int row,
                         int column,
                         int span,
                         int id,
                         const QString& text);
// A group box with a grid of vertical spacing 15 and the given side and
// top (also bottom) margins.
QGroupBox* MakeRemoteSettingGroup(const QString& title,
                                  QWidget* parent,
                                  int side_margin = 30,
                                  int top_margin = 20);
QGridLayout* GridOf(QGroupBox* group);
// A combo with a styled item delegate; `visible` > 0 bounds its list.
CustomComboBox* MakeRemoteSettingCombo(const char* name,
                                       QWidget* parent,
                                       int visible = 0);
// A horizontal slider that reports a drag once, on release.
ClickedSlider* MakeRemoteSettingSlider(const char* name,
                                       int low,
                                       int high,
                                       int page_step,
                                       bool jump_to_click,
                                       QWidget* parent);
// Moves the slider to `value` without a change report.
void SetSliderQuietly(QSlider* slider, int value);
// The business wrapper's relay codec; null outside a started client.
ConfRelayMessage* RemoteSettingRelay();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_CONTROLS_H_
