/*
 * Turns left-button drags on the filtered widgets into vertical scrolling. A press stores its
 * position in last_pos_, moves measure against it, and a release clears it, so last_pos_ tells
 * whether a drag is armed and dragging_ whether it has passed the threshold.
 */
#include "widgets/custom_scroll_area.h"

#include <QEvent>
#include <QMouseEvent>
#include <QRect>
#include <QScrollBar>

CustomScrollArea::CustomScrollArea(QWidget* parent) : QScrollArea(parent) {}

CustomScrollArea::~CustomScrollArea() = default;

bool CustomScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (!isEnabled())
    return QScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton) || last_pos_)
        break;
      QRect area = frameRect();
      area.setRight(area.right() - verticalScrollBar()->sizeHint().width());
      if (!area.contains(mapFromGlobal(mouse->globalPos())))
        break;
      dragging_ = false;
      last_pos_ = mouse->globalPos();
      return true;
    }
    case QEvent::MouseButtonRelease:
      last_pos_.reset();
      break;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton) || !last_pos_)
        break;
      // Global coordinates, because the content itself moves under the cursor while it scrolls.
      // Below the threshold last_pos_ stays at the press, so small moves add up: three moves of 4
      // pixels give 12 and start the drag.
      const int dy = mouse->globalPos().y() - last_pos_->y();
      if (!dragging_ && dy > -kDragThreshold && dy < kDragThreshold)
        break;
      dragging_ = true;
      QScrollBar* bar = verticalScrollBar();
      // Dragging up by 12 gives dy = -12 and raises the value from 100 to 112.
      bar->setValue(bar->value() - dy);
      last_pos_ = mouse->globalPos();
      return true;
    }
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}
