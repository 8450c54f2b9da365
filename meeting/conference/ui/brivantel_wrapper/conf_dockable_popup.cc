#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_popup.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace conf {

void ShowDockablePopup(QWidget* window,
                       const QByteArray& saved_geometry,
                       const QSize& first_size) {
  window->setParent(nullptr);
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (saved_geometry.isEmpty()) {
    window->resize(first_size);
    QScreen* screen = window->screen();
    if (!screen)
      screen = QGuiApplication::primaryScreen();
    if (screen) {
      const QRect area = screen->geometry();
      window->move(area.x() + (area.width() - first_size.width()) / 2,
                   area.y() + (area.height() - first_size.height()) / 2);
    }
  } else {
    window->restoreGeometry(saved_geometry);
  }
  window->show();
}

}  // namespace conf
