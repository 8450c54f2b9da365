// The group discussion's options as a menu: moving assigned members
// automatically, letting members choose their own group, letting them
// return to the main venue at any time, and an automatic end after 1 to
// 999 minutes. Each change is written at once into the data center's
// stored plan, from which the next start request takes it; without a
// stored plan nothing is written. Clicks inside the menu keep it open.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SETTING_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SETTING_MENU_H_

#include <QString>

#include "widgets/custom_menu.h"

class QButtonGroup;
class QLineEdit;

namespace conf {

class ConfGroupSettingMenu : public CustomMenu {
 public:
  // Check box ids of the button group.
  enum Option {
    kAutoMove = 0,
    kAllowSelect = 1,
    kAllowReturn = 2,
    kAutoEnd = 3,
  };

  explicit ConfGroupSettingMenu(QWidget* parent);
  ConfGroupSettingMenu(const ConfGroupSettingMenu&) = delete;
  ConfGroupSettingMenu& operator=(const ConfGroupSettingMenu&) = delete;
  ~ConfGroupSettingMenu() override;

  QButtonGroup* buttons() const { return buttons_; }

  void slot_GroupButton(int index, bool checked);
  void slot_TextChanged(const QString& text);

 private:
  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_SETTING_MENU_H_
