#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"

namespace conf {
namespace {

int SyncScreenNumberOf(QWidget* widget) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int number = screens.indexOf(widget->screen());
  return number < 0 ? 0 : number;
}

}  // namespace

void FillSyncPosition(ConfSyncState_Position* record,
                      QWidget* widget,
                      bool whole) {
  record->set_screen_index(static_cast<uint32_t>(SyncScreenNumberOf(widget)));
  record->set_full_screen(widget->isFullScreen());
  if (!whole)
    return;
  record->set_maximized(widget->isMaximized());
  record->set_minimized(widget->isMinimized());
  const QRect geometry = widget->geometry();
  const QPoint origin =
      widget->screen() ? widget->screen()->geometry().topLeft() : QPoint();
  record->set_x(geometry.x() - origin.x());
  record->set_y(geometry.y() - origin.y());
  record->set_width(static_cast<uint32_t>(geometry.width()));
  record->set_height(static_cast<uint32_t>(geometry.height()));
}

void ApplySyncPosition(const ConfSyncState_Position& record,
                       const ConfSyncState_ScreenSize& syncer_screen,
                       QWidget* widget) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (record.screen_index() >= static_cast<uint32_t>(screens.size())) {
    widget->hide();
    return;
  }
  QScreen* screen = FindScreenByIndex(static_cast<int>(record.screen_index()));
  const bool same_screen = screen && widget->screen() == screen;
  if (record.full_screen()) {
    if (widget->isFullScreen() && same_screen)
      return;
    if (!widget->isFullScreen())
      widget->showFullScreen();
  } else if (record.maximized()) {
    if (widget->isMaximized() && same_screen)
      return;
    if (!widget->isMaximized())
      widget->showMaximized();
  } else if (record.minimized()) {
    widget->showMinimized();
    return;
  } else {
    widget->showNormal();
  }
  widget->setGeometry(
      MapSyncPosition(record.x(), record.y(), static_cast<int>(record.width()),
                      static_cast<int>(record.height()), syncer_screen.width(),
                      syncer_screen.height(), screen));
}

QRect MapSyncPosition(int x,
                      int y,
                      int width,
                      int height,
                      uint32_t syncer_width,
                      uint32_t syncer_height,
                      QScreen* local_screen) {
  const QRect local = local_screen ? local_screen->geometry() : QRect();
  const float fx =
      syncer_width > 0 && local_screen
          ? static_cast<float>(local.width()) / static_cast<float>(syncer_width)
          : 1.0f;
  const float fy = syncer_height > 0 && local_screen
                       ? static_cast<float>(local.height()) /
                             static_cast<float>(syncer_height)
                       : 1.0f;
  return QRect(static_cast<int>(static_cast<float>(x) * fx) + local.left(),
               static_cast<int>(static_cast<float>(y) * fy) + local.top(),
               static_cast<int>(static_cast<float>(width) * fx),
               static_cast<int>(static_cast<float>(height) * fy));
}

}  // namespace conf
