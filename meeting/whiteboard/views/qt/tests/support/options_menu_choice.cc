/*
 * Drives the options bar's popup menus, whose event loop blocks inside the mouse press. The work
 * is therefore queued before the press and runs from within that loop; choosing an entry builds on
 * this by walking the menu's actions by text.
 */
#include "meeting/whiteboard/views/qt/tests/support/options_menu_choice.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

namespace wb {
namespace qttest {

bool WithOptionsMenu(WBViewsOptionsToolbar* bar,
                     WBViewsOptionsToolbar::Button button,
                     const std::function<void(QMenu*)>& act) {
  if (!bar)
    return false;
  bool ran = false;
  // The menu runs its own loop inside the press; it is looked at from
  // there.
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
          return;
        ran = true;
        act(menu);
        menu->close();
      },
      Qt::QueuedConnection);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->ButtonRect(button).center());
  // Without a menu the queued call runs here and finds none.
  QCoreApplication::processEvents();
  // The queued call has run by now, so its references to locals do not outlive them.
  return ran;
}

bool ChooseFromOptionsBar(WBViewsOptionsToolbar* bar,
                          WBViewsOptionsToolbar::Button button,
                          const std::vector<QString>& path) {
  bool chosen = false;
  WithOptionsMenu(bar, button, [&](QMenu* menu) {
    QMenu* in = menu;
    QAction* entry = nullptr;
    for (const QString& name : path) {
      // For a path {A, B}, the second round searches A's submenu. If A has none, the list is empty
      // and the result is false.
      if (entry)
        in = entry->menu();
      entry = nullptr;
      for (QAction* action : in ? in->actions() : QList<QAction*>()) {
        if (action->text() == name)
          entry = action;
      }
      if (!entry)
        break;
    }
    if (entry) {
      chosen = true;
      entry->trigger();
    }
  });
  return chosen;
}

}  // namespace qttest
}  // namespace wb
