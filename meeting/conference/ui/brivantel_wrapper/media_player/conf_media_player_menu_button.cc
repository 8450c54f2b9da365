/*
 * Fills the button's pop-up menu with the three "Open" entries and turns a chosen entry into a
 * control-center signal. Each action carries its number as data, and one group handler maps that
 * number back to the signal.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_menu_button.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "widgets/custom_menu.h"

namespace conf {

ConfMediaPlayerMenuButton::ConfMediaPlayerMenuButton(QWidget* parent)
    : CustomPushMenuButton(parent) {
  InitUI();
}

ConfMediaPlayerMenuButton::~ConfMediaPlayerMenuButton() = default;

void ConfMediaPlayerMenuButton::InitUI() {
  ApplyMediaStyleSheet(popup_menu, {"general.qss"});
  auto* group = new QActionGroup(this);
  // An action group is exclusive by default; these entries are commands, not a choice that stays
  // selected.
  group->setExclusive(false);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnActionTriggered(action); });
  struct Entry {
    const char* text;
    const char* icon;
    int data;
  } const kEntries[] = {
      {QT_TRANSLATE_NOOP("QObject", "Open files"),
       "mediaplayer/menu_open_file.png", kOpenFiles},
      {QT_TRANSLATE_NOOP("QObject", "Open folder"),
       "mediaplayer/menu_open_folder.png", kOpenFolder},
      {QT_TRANSLATE_NOOP("QObject", "Open url"),
       "mediaplayer/menu_open_url.png", kOpenUrl},
  };
  for (const Entry& entry : kEntries) {
    QAction* action = popup_menu->addAction(
        QIcon(MediaImagePath(entry.icon)),
        QCoreApplication::translate("QObject", entry.text));
    // OnActionTriggered tells the entries apart by this number alone. An action without data would
    // read as 0, which is kOpenFiles, so a new entry needs its own number here and a case there.
    action->setData(entry.data);
    group->addAction(action);
  }
}

void ConfMediaPlayerMenuButton::OnActionTriggered(QAction* action) {
  ConfControlCenter* control = MediaControl();
  // Without a control center the choice has no effect.
  if (!control || !action)
    return;
  switch (action->data().toInt()) {
    case kOpenFiles:
      emit control->sig_OpenMediaFiles();
      return;
    case kOpenFolder:
      emit control->sig_OpenMediaFolder();
      return;
    case kOpenUrl:
      emit control->sig_OpenMediaUrl();
      return;
    default:
      return;
  }
}

}  // namespace conf
