// Choosing an entry from one of the item options bar's menus as a user
// does: a press on the bar's button opens the menu, and once it runs the
// entry is triggered and the menu closed.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_OPTIONS_MENU_CHOICE_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_OPTIONS_MENU_CHOICE_H_

#include <QMenu>
#include <QString>
#include <functional>
#include <vector>

#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"

namespace wb {
namespace qttest {

// Presses `button` of `bar`; once its menu runs, `act` gets it, and the
// menu is closed. Answers whether a menu ran.
bool WithOptionsMenu(WBViewsOptionsToolbar* bar,
                     WBViewsOptionsToolbar::Button button,
                     const std::function<void(QMenu*)>& act);

// Presses `button` of `bar`; once its menu runs, triggers the entry of
// `path` (an entry, then one of its submenu, by their shown texts) and
// closes the menu. False when there is no bar or no such entry.
bool ChooseFromOptionsBar(WBViewsOptionsToolbar* bar,
                          WBViewsOptionsToolbar::Button button,
                          const std::vector<QString>& path);

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_OPTIONS_MENU_CHOICE_H_
