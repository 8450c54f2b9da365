// ConfEmojiMenu: the chat's menu of the five emoji, one button each
// ("emoji_like_button" ... "emoji_flowers_button", drawn by the style sheet
// "emoji_menu.qss"). A click reports the emoji's id ("0" to "4") with
// sig_SelectEmoji and closes the menu. Made at each click of the chat's
// emoji button; it deletes itself when it closes.
//
// EmojiItem: a label that shows an emoji's first frame and plays its
// animation while the mouse is over it.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_EMOJI_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_EMOJI_MENU_H_

#include <QLabel>
#include <QString>

#include "widgets/custom_menu.h"

class QEvent;
class QTableWidgetItem;

namespace conf {

class ConfEmojiMenu : public CustomMenu {
  Q_OBJECT

 public:
  explicit ConfEmojiMenu(QWidget* parent);
  ConfEmojiMenu(const ConfEmojiMenu&) = delete;
  ConfEmojiMenu& operator=(const ConfEmojiMenu&) = delete;
  ~ConfEmojiMenu() override;

 signals:
  void sig_SelectEmoji(QString id);

 public slots:
  void slot_EmojiButton(int index);
  // For a table of emoji items: the item's user-role data is the id.
  void slot_ItemClicked(QTableWidgetItem* item);

 private:
  void InitUI();
};

class EmojiItem : public QLabel {
 public:
  static constexpr int kSize = 30;

  EmojiItem(const QString& file, const QString& tool_tip, QWidget* parent);
  EmojiItem(const EmojiItem&) = delete;
  EmojiItem& operator=(const EmojiItem&) = delete;
  ~EmojiItem() override;

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_EMOJI_MENU_H_
