/*
 * Turns the mouse events of handled windows into moves, resizes and cursor changes. The helper's
 * event filter finds the window's record in windows_ and hands it the event; the record remembers
 * where a press landed and lets that decide what the following moves do until the release. Records
 * read the switches from their helper at each event, so a changed switch works at once, while the
 * border width and title height are globals of this file. A record ends through RemoveFrom, the
 * window's destroyed signal or the helper's destructor, whichever comes first.
 */
#include "widgets/frameless_helper.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

// In a namespace with a name, as the widgets' frame data hold hits.
namespace frameless_helper_internal {

// A corner hit also sets the flags of its two edges, so code that tells them apart must test the
// corners first.
struct EdgeHit {
  bool on_edges = false;
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
  bool top_left = false;
  bool bottom_left = false;
  bool top_right = false;
  bool bottom_right = false;
};

}  // namespace frameless_helper_internal

using frameless_helper_internal::EdgeHit;

namespace {

int g_border_width = 5;
int g_title_height = 30;

// Where a global point lies against a frame rectangle: within the border
// width of which edges, both bounds inclusive (so the right and bottom bands
// reach one pixel beyond the frame's last column and row).
EdgeHit HitOf(const QPoint& point, const QRect& frame) {
  const int x = frame.x();
  const int y = frame.y();
  const int w = frame.width();
  const int h = frame.height();
  const int b = g_border_width;
  EdgeHit hit;
  // With x 100, w 400 and b 5, the left band is 100 to 105 and the right band 495 to 500.
  hit.left = x <= point.x() && point.x() <= x + b;
  hit.right = x + w - b <= point.x() && point.x() <= x + w;
  hit.top = y <= point.y() && point.y() <= y + b;
  hit.bottom = y + h - b <= point.y() && point.y() <= y + h;
  hit.top_left = hit.top && hit.left;
  hit.bottom_left = hit.bottom && hit.left;
  hit.top_right = hit.top && hit.right;
  hit.bottom_right = hit.bottom && hit.right;
  hit.on_edges = hit.left || hit.right || hit.top || hit.bottom;
  return hit;
}

}  // namespace

// The state of one handled window.
class FramelessWidgetData {
 public:
  FramelessWidgetData(FramelessHelper* owner, QWidget* widget)
      : owner_(owner), widget_(widget), saved_flags_(widget->windowFlags()) {
    // Without tracking, moves arrive only while a button is down, and the resize cursor could not
    // follow a free pointer.
    widget_->setMouseTracking(true);
    widget_->setAttribute(Qt::WA_Hover, true);
    UpdateRubberBand();
  }

  // `widget_gone`: the window is being destroyed and must not be touched.
  void Release(bool widget_gone) {
    if (!widget_gone) {
      widget_->setMouseTracking(false);
      // When the flags differ from the current ones, Qt hides the window as it sets them, and it
      // must be shown again.
      widget_->setWindowFlags(saved_flags_);
      widget_->setAttribute(Qt::WA_Hover, false);
    }
    delete rubber_band_;
    rubber_band_ = nullptr;
  }

  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  void UpdateRubberBand() {
    const bool wanted =
        owner_->rubber_band_on_move_ || owner_->rubber_band_on_resize_;
    if (wanted && rubber_band_ == nullptr) {
      // Has no parent, so it is a top-level window placed in global coordinates like the frame,
      // and this record must delete it.
      rubber_band_ = new QRubberBand(QRubberBand::Rectangle);
    } else if (!wanted && rubber_band_ != nullptr) {
      delete rubber_band_;
      rubber_band_ = nullptr;
    }
  }

  void HandleEvent(QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        Press(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        Release(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseMove:
        Move(static_cast<QMouseEvent*>(event)->globalPos());
        break;
      case QEvent::Leave:
        // During a drag the pointer may run outside the window; the resize cursor stays until the
        // button is up.
        if (!left_pressed_)
          widget_->unsetCursor();
        break;
      case QEvent::HoverMove:
        if (owner_->resizable_) {
          UpdateCursor(
              widget_->mapToGlobal(static_cast<QHoverEvent*>(event)->pos()));
        }
        break;
      default:
        break;
    }
  }

 private:
  void Press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
      return;
    left_pressed_ = true;
    // With a height of 30, a press at y 29 is in the title strip and one at y 30 is not.
    title_pressed_ = g_title_height == 0 || event->pos().y() < g_title_height;
    const QRect frame = widget_->frameGeometry();
    // The hit is fixed at the press: the drag keeps hold of the same edge however far the pointer
    // moves from it.
    pressed_hit_ = HitOf(event->globalPos(), frame);
    // A press at (130, 110) on a frame at (100, 100) gives (30, 10); MoveTo subtracts it, so a
    // pointer at (230, 310) puts the corner at (200, 300).
    drag_offset_ = event->globalPos() - frame.topLeft();
    const bool band = pressed_hit_.on_edges ? owner_->rubber_band_on_resize_
                                            : owner_->rubber_band_on_move_;
    if (band && rubber_band_ != nullptr) {
      rubber_band_->setGeometry(frame);
      rubber_band_->show();
    }
  }

  void Release(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
      return;
    left_pressed_ = false;
    title_pressed_ = false;
    pressed_hit_ = EdgeHit();
    // A visible band marks a drag that has left the window itself untouched; its rectangle is
    // applied only now.
    if (rubber_band_ != nullptr && rubber_band_->isVisible()) {
      rubber_band_->hide();
      widget_->setGeometry(rubber_band_->geometry());
    }
  }

  void Move(const QPoint& global) {
    if (!left_pressed_) {
      if (owner_->resizable_)
        UpdateCursor(global);
      return;
    }
    // Edges win over the title strip, which overlaps the top border: by default a press at y 3
    // resizes. With resizing off, the same press moves the window.
    if (owner_->resizable_ && pressed_hit_.on_edges)
      ResizeTo(global);
    else if (owner_->movable_ && title_pressed_)
      MoveTo(global);
  }

  void UpdateCursor(const QPoint& global) {
    // A full-screen or maximised window offers no resize cursor, and one left from before is taken
    // back.
    if (widget_->isFullScreen() || widget_->isMaximized()) {
      if (cursor_changed_) {
        widget_->unsetCursor();
        cursor_changed_ = false;
      }
      return;
    }
    moving_hit_ = HitOf(global, widget_->frameGeometry());
    const EdgeHit& hit = moving_hit_;
    Qt::CursorShape shape;
    // Corners come first, since a corner hit would also pass the plain edge tests below.
    if (hit.top_left || hit.bottom_right) {
      shape = Qt::SizeFDiagCursor;
    } else if (hit.top_right || hit.bottom_left) {
      shape = Qt::SizeBDiagCursor;
    } else if (hit.left || hit.right) {
      shape = Qt::SizeHorCursor;
    } else if (hit.top || hit.bottom) {
      shape = Qt::SizeVerCursor;
    } else {
      // The flag limits the reset to a cursor set here, so that moves inside the window do not
      // keep clearing one set by other code.
      if (cursor_changed_) {
        widget_->unsetCursor();
        cursor_changed_ = false;
      }
      return;
    }
    widget_->setCursor(shape);
    cursor_changed_ = true;
  }

  void ResizeTo(const QPoint& global) {
    const bool band = owner_->rubber_band_on_resize_ && rubber_band_;
    // The band is placed by its geometry, and read back the same way: a
    // platform may give even a band a frame, which would otherwise grow it
    // by the frame at every move.
    const QRect current =
        band ? rubber_band_->geometry() : widget_->frameGeometry();
    int left = current.left();
    int top = current.top();
    // QRect's right and bottom are the last column and row inside: left 100 and width 400 give
    // right 499. The two-point constructor below counts the same way, so untouched edges come back
    // exactly.
    int right = current.right();
    int bottom = current.bottom();
    const EdgeHit& hit = pressed_hit_;
    if (hit.top_left) {
      left = global.x();
      top = global.y();
    } else if (hit.bottom_left) {
      left = global.x();
      bottom = global.y();
    } else if (hit.top_right) {
      right = global.x();
      top = global.y();
    } else if (hit.bottom_right) {
      right = global.x();
      bottom = global.y();
    } else if (hit.left) {
      left = global.x();
    } else if (hit.right) {
      right = global.x();
    } else if (hit.top) {
      top = global.y();
    } else if (hit.bottom) {
      bottom = global.y();
    }
    QRect next(QPoint(left, top), QPoint(right, bottom));
    // An edge dragged past the opposite one changes nothing.
    if (!next.isValid())
      return;
    // Below the minimum the dragged edge stays where it was.
    if (next.width() < widget_->minimumWidth()) {
      // An unchanged left means that the right edge is the one dragged. For a window from 100 to
      // 499 with minimum width 200, dragging the left edge to 400 would leave 100 pixels, so left
      // returns to 100 and the width to 400.
      if (left == current.left())
        next.setRight(current.right());
      else
        next.setLeft(current.left());
    }
    if (next.height() < widget_->minimumHeight()) {
      if (top == current.top())
        next.setBottom(current.bottom());
      else
        next.setTop(current.top());
    }
    if (band)
      rubber_band_->setGeometry(next);
    else
      widget_->setGeometry(next);
  }

  void MoveTo(const QPoint& global) {
    if (owner_->rubber_band_on_move_ && rubber_band_ != nullptr)
      rubber_band_->move(global - drag_offset_);
    else
      widget_->move(global - drag_offset_);
  }

  // The helper owns this record and deletes it, so the pointer holds for the record's whole life.
  FramelessHelper* const owner_;
  QWidget* const widget_;
  const Qt::WindowFlags saved_flags_;
  bool enabled_ = true;
  QRubberBand* rubber_band_ = nullptr;
  QPoint drag_offset_;
  // Where the current drag began; all false between drags. Kept apart from moving_hit_, which
  // UpdateCursor overwrites as the pointer moves.
  EdgeHit pressed_hit_;
  EdgeHit moving_hit_;
  bool left_pressed_ = false;
  bool cursor_changed_ = false;
  bool title_pressed_ = false;
};

FramelessHelper::FramelessHelper(QObject* parent) : QObject(parent) {}

FramelessHelper::~FramelessHelper() {
  // Windows destroyed earlier have already left the table, so those still in it can be given back
  // their state.
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    it.value()->Release(/*widget_gone=*/false);
    delete it.value();
  }
}

void FramelessHelper::ActivateOn(QWidget* top_level) {
  // A second record would save the state of a window already being handled, and replace the first
  // one in the table.
  if (top_level == nullptr || windows_.contains(top_level))
    return;
  windows_.insert(top_level, new FramelessWidgetData(this, top_level));
  top_level->installEventFilter(this);
  // A window destroyed while handled takes its record with it, so that
  // nothing later touches the dead window.
  connect(top_level, &QObject::destroyed, this, [this, top_level] {
    // The pointer serves only as a key here, since the widget part of the object is already gone.
    if (FramelessWidgetData* data = windows_.take(top_level)) {
      data->Release(/*widget_gone=*/true);
      delete data;
    }
  });
}

void FramelessHelper::RemoveFrom(QWidget* top_level) {
  FramelessWidgetData* data = windows_.take(top_level);
  if (data == nullptr)
    return;
  // The filter and the connection go before Release, which changes the window's flags and so may
  // send it events. A connection left behind would be joined by another at the next ActivateOn.
  top_level->removeEventFilter(this);
  disconnect(top_level, &QObject::destroyed, this, nullptr);
  data->Release(/*widget_gone=*/false);
  delete data;
}

void FramelessHelper::SetWidgetEnabled(QWidget* top_level, bool enabled) {
  // A window that is not handled gives null and is ignored.
  if (FramelessWidgetData* data = windows_.value(top_level))
    data->set_enabled(enabled);
}

void FramelessHelper::SetWidgetMovable(bool movable) {
  movable_ = movable;
}

void FramelessHelper::SetWidgetResizable(bool resizable) {
  resizable_ = resizable;
}

void FramelessHelper::SetRubberBandOnMove(bool on) {
  rubber_band_on_move_ = on;
  // Creates or deletes the bands of windows already handled; later ones get theirs in the record's
  // constructor.
  UpdateRubberBands();
}

void FramelessHelper::SetRubberBandOnResize(bool on) {
  rubber_band_on_resize_ = on;
  UpdateRubberBands();
}

void FramelessHelper::SetBorderWidth(unsigned width) {
  if (width > 0)
    g_border_width = static_cast<int>(width);
}

void FramelessHelper::SetTitleHeight(unsigned height) {
  g_title_height = static_cast<int>(height);
}

int FramelessHelper::BorderWidth() const {
  return g_border_width;
}

int FramelessHelper::TitleHeight() const {
  return g_title_height;
}

void FramelessHelper::UpdateRubberBands() {
  for (FramelessWidgetData* data : windows_)
    data->UpdateRubberBand();
}

bool FramelessHelper::eventFilter(QObject* object, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove: {
      FramelessWidgetData* data = nullptr;
      // The type check must precede the cast, as a filter can be given any QObject.
      if (object->isWidgetType())
        data = windows_.value(static_cast<QWidget*>(object));
      if (data == nullptr)
        break;
      if (data->enabled())
        data->HandleEvent(event);
      // Stops the event before the window's own handlers see it; event types not listed above pass
      // through unchanged.
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(object, event);
}
