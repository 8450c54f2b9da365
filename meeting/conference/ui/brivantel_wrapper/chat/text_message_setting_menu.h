// TextMessageSettingMenu: the menu behind the chat's send-key button. Its
// two choices, "Press enter key to send message" and "Press ctrl+enter key
// to send message", set "textmessage" "enter_send"; a change is saved to
// the user's settings file at once, choosing the marked one saves
// nothing. Made at each click; it deletes itself when it closes.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TEXT_MESSAGE_SETTING_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TEXT_MESSAGE_SETTING_MENU_H_

#include "widgets/custom_menu.h"

class QAction;

namespace conf {

class TextMessageSettingMenu : public CustomMenu {
  Q_OBJECT

 public:
  // The actions' data.
  enum Choice { kEnterSends = 0, kControlEnterSends = 1 };

  explicit TextMessageSettingMenu(QWidget* parent);
  TextMessageSettingMenu(const TextMessageSettingMenu&) = delete;
  TextMessageSettingMenu& operator=(const TextMessageSettingMenu&) = delete;
  ~TextMessageSettingMenu() override;

 public slots:
  void slot_ActionGroup(QAction* action);

 private:
  void InitUI();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TEXT_MESSAGE_SETTING_MENU_H_
