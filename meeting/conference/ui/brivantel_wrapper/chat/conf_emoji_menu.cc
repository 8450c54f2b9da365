/*
 * Turns a click on one of a row of picture buttons into an emoji id for whoever opened the menu.
 * InitUI numbers the buttons by their place in kEmojiButtonNames; the group hands that number to
 * slot_EmojiButton, which emits it as text and closes the menu. EmojiItem stands apart and drives
 * its QMovie from the mouse's enter and leave events.
 */
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_emoji_menu.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMovie>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"

namespace conf {
namespace {

// By emoji id.
const char* const kEmojiButtonNames[EmojiManager::kEmojiCount] = {
    "emoji_like_button",        "emoji_ok_button",      "emoji_applause_button",
    "emoji_raise_hands_button", "emoji_flowers_button",
};

}  // namespace

ConfEmojiMenu::ConfEmojiMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

ConfEmojiMenu::~ConfEmojiMenu() = default;

void ConfEmojiMenu::InitUI() {
  const QString style =
      ConfDataCenter::GetInstance(true)->theme().LoadStyleSheet(
          QStringLiteral("emoji_menu.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* group = new QButtonGroup(this);
  group->setExclusive(false);
  connect(group, &QButtonGroup::idClicked, this,
          &ConfEmojiMenu::slot_EmojiButton);
  auto* emoji_widget = new QWidget(this);
  emoji_widget->setObjectName(QStringLiteral("emoji_widget"));
  auto* layout = new QHBoxLayout(emoji_widget);
  layout->setSpacing(0);
  layout->setContentsMargins(5, 5, 5, 5);
  for (int i = 0; i < EmojiManager::kEmojiCount; ++i) {
    auto* button = new QPushButton(emoji_widget);
    button->setObjectName(QLatin1String(kEmojiButtonNames[i]));
    // The explicit id ties the click to the emoji: button 2, "emoji_applause_button", reports "2".
    // Reordering the name table therefore changes what a click sends.
    group->addButton(button, i);
    layout->addWidget(button, 0);
  }
  auto* action = new QWidgetAction(this);
  action->setDefaultWidget(emoji_widget);
  addAction(action);
}

void ConfEmojiMenu::slot_EmojiButton(int index) {
  // Emitted before close(), since closing ends the menu's life.
  emit sig_SelectEmoji(QString::number(index));
  close();
}

void ConfEmojiMenu::slot_ItemClicked(QTableWidgetItem* item) {
  if (!item)
    return;
  emit sig_SelectEmoji(item->data(Qt::UserRole).toString());
  close();
}

EmojiItem::EmojiItem(const QString& file,
                     const QString& tool_tip,
                     QWidget* parent)
    : QLabel(parent) {
  // setMovie does not take ownership, so the label is made the movie's parent.
  auto* movie = new QMovie(this);
  movie->setFileName(file);
  movie->setScaledSize(QSize(kSize, kSize));
  setMovie(movie);
  setMargin(4);
  setToolTip(tool_tip);
  // Started and stopped at once: the label shows the first frame.
  movie->start();
  movie->stop();
}

EmojiItem::~EmojiItem() = default;

void EmojiItem::enterEvent(QEvent* event) {
  if (QMovie* playing = movie())
    playing->start();
  QLabel::enterEvent(event);
}

void EmojiItem::leaveEvent(QEvent* event) {
  if (QMovie* playing = movie()) {
    // Rewinds before stopping, so that the label rests on the first frame again and not on the one
    // the mouse left at.
    playing->jumpToFrame(0);
    playing->stop();
  }
  QLabel::leaveEvent(event);
}

}  // namespace conf
