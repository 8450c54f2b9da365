#include "meeting/screenshare/views/qt/ss_views_scroll_area.h"

#include <QResizeEvent>

#include "meeting/screenshare/views/qt/ss_views_window.h"

namespace ss {

SSViewsScrollArea::SSViewsScrollArea(ISSViewer* viewer, QWidget* parent)
    : QScrollArea(parent), viewer_(viewer) {}

SSViewsScrollArea::~SSViewsScrollArea() = default;

void SSViewsScrollArea::resizeEvent(QResizeEvent* event) {
  // The window follows the new viewport before the area places it and
  // decides on its scroll bars.
  if (window_)
    window_->UpdateSize();
  QScrollArea::resizeEvent(event);
}

}  // namespace ss
