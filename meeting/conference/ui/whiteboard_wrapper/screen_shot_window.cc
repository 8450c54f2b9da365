/*
 * Lets the user pick a part of a still picture of the primary screen. Start() grabs the picture
 * and shows it dimmed over the whole screen; the mouse events then move state_ from kIdle through
 * kDrawing to kSelected. In kSelected, hovering stores the zone under the pointer in hit_zone_,
 * and the next press and drag act on that zone by changing begin_ and end_, from which selection_
 * is rebuilt. Finish() emits the cut-out picture and closes; Cancel() drops the selection first
 * and closes only when there is none.
 */
#include "meeting/conference/ui/whiteboard_wrapper/screen_shot_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <cmath>

namespace {

// An even split gives 3 on either side of the point a handle marks.
constexpr qreal kHandleSize = 6.0;
constexpr qreal kHalfHandle = kHandleSize / 2;
// How close to an edge the pointer counts as on it.
constexpr qreal kEdgeTolerance = 2.0;
// Out of 255, so the screen is darkened by about 35 percent.
constexpr int kDimAlpha = 90;
// The handle zones, in the order they are tried and drawn.
constexpr int kHandleZones[] = {1, 2, 3, 4, 6, 7, 8, 9};
// The hint: its distance from the screen's edge, the room around its
// words and the roundness and shade of its plate.
constexpr int kHintMargin = 24;
constexpr int kHintPaddingX = 16;
constexpr int kHintPaddingY = 8;
constexpr qreal kHintRadius = 6.0;
// About 78 percent opaque, which keeps the white words readable over a bright screen.
constexpr int kHintPlateAlpha = 200;

// Only marked for translation here; HintText() looks the translation up on each call.
const char kHint[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Drag to select, double-click or Enter to insert, Esc to cancel");

// Zones are numbered row by row like a 3 by 3 grid: 1 is the top left corner, 5 the inside, 9 the
// bottom right corner, and 0 means outside. Opposite zones share a cursor.
Qt::CursorShape CursorForZone(int zone) {
  switch (zone) {
    case 1:
    case 9:
      return Qt::SizeFDiagCursor;
    case 3:
    case 7:
      return Qt::SizeBDiagCursor;
    case 2:
    case 8:
      return Qt::SizeVerCursor;
    case 4:
    case 6:
      return Qt::SizeHorCursor;
    case 5:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

ScreenShotWindow::ScreenShotWindow() : QWidget(nullptr) {
  InitUI();
}

ScreenShotWindow::~ScreenShotWindow() = default;

void ScreenShotWindow::InitUI() {
  // Qt deletes the window once it has closed, so it has to be created with new and not used after
  // a close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint |
                 Qt::WindowStaysOnTopHint);
  // Without tracking, Qt sends moves only while a button is held, and hit_zone_ would never follow
  // the hovering pointer.
  setMouseTracking(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect geometry = screen->geometry();
    screen_width_ = geometry.width();
    screen_height_ = geometry.height();
  }
}

void ScreenShotWindow::Start() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Grabbed before the window is shown, or the overlay would be in its own picture.
    screen_image_ = screen->grabWindow(0, 0, 0, screen_width_, screen_height_);
    // A pop-up is not the window manager's to make full screen: it covers
    // the screen only where it is placed.
    setGeometry(screen->geometry());
  }
  showFullScreen();
}

// Keeps the grabbed picture, so a new selection is drawn on the same still.
void ScreenShotWindow::Reset() {
  state_ = kIdle;
  hit_zone_ = 0;
  begin_ = QPointF();
  end_ = QPointF();
  move_anchor_ = QPointF();
  selection_ = QRectF();
  setCursor(Qt::ArrowCursor);
}

// A cancel while drawing does nothing. With a selection, the first cancel clears it and a second
// one closes the window.
void ScreenShotWindow::Cancel() {
  if (state_ == kIdle) {
    close();
  } else if (state_ == kSelected) {
    Reset();
    update();
  }
}

void ScreenShotWindow::Finish() {
  // A selection less than a pixel across has no pixels to hand over, and
  // a copy of an empty rectangle would be the whole screen.
  const QRect area = selection_.toRect().intersected(screen_image_.rect());
  // With no picture grabbed the area is empty too, and the window closes without a signal. The
  // copy comes from the grabbed picture, so dimming, frame and handles are not in it.
  if (!area.isEmpty())
    emit sig_ScreenShot(screen_image_.copy(area));
  close();
}

// static
QString ScreenShotWindow::HintText() {
  return QCoreApplication::translate("QObject", kHint);
}

QRect ScreenShotWindow::HintRect() const {
  const QSize words = QFontMetrics(font()).size(Qt::TextSingleLine, HintText());
  const int width = words.width() + 2 * kHintPaddingX;
  const int height = words.height() + 2 * kHintPaddingY;
  QRect hint((screen_width_ - width) / 2, kHintMargin, width, height);
  // Moves the hint out of the selection's way. With words of 400 by 16 on a 1920 by 1080 screen,
  // the plate is 432 by 32 at x 744, y 24, and goes to y 1080 - 24 - 32 = 1024 when the selection
  // touches it. A selection without width or height intersects nothing.
  if (state_ != kIdle && selection_.intersects(QRectF(hint)))
    hint.moveTop(screen_height_ - kHintMargin - height);
  return hint;
}

// Handles are tried before the edges because they reach further in. For a selection from (100, 50)
// to (300, 150), the point (103, 53) is on handle 1, though by the edge test alone it would be
// inside, zone 5. Where the handles of a small selection overlap, the lower zone wins.
int ScreenShotWindow::HitTest(const QRectF& selection, const QPointF& point) {
  for (int zone : kHandleZones) {
    const QRectF handle = HandleRect(selection, zone);
    // Edges included.
    if (point.x() >= handle.left() && point.x() <= handle.right() &&
        point.y() >= handle.top() && point.y() <= handle.bottom()) {
      return zone;
    }
  }
  const qreal left = selection.left();
  const qreal top = selection.top();
  const qreal right = left + selection.width();
  const qreal bottom = top + selection.height();
  const qreal x = point.x();
  const qreal y = point.y();
  // 0, 1 and 2 are the left edge, the middle and the right edge. A point just outside an edge, but
  // nearer than the tolerance, still counts as on it.
  int column;
  if (std::abs(x - left) < kEdgeTolerance)
    column = 0;
  else if (std::abs(x - right) < kEdgeTolerance)
    column = 2;
  else if (x >= left + kEdgeTolerance && x <= right - kEdgeTolerance)
    column = 1;
  else
    return 0;
  int row;
  if (std::abs(y - top) < kEdgeTolerance)
    row = 0;
  else if (std::abs(y - bottom) < kEdgeTolerance)
    row = 2;
  else if (y >= top + kEdgeTolerance && y <= bottom - kEdgeTolerance)
    row = 1;
  else
    return 0;
  // With the selection above, (299, 120) is in column 2 and row 1, which gives 1 * 3 + 2 + 1 = 6,
  // the right edge.
  return row * 3 + column + 1;
}

QRectF ScreenShotWindow::HandleRect(const QRectF& selection, int zone) {
  const qreal left = selection.left();
  const qreal top = selection.top();
  const qreal right = left + selection.width();
  const qreal bottom = top + selection.height();
  const qreal middle_x = left + selection.width() / 2;
  const qreal middle_y = top + selection.height() / 2;
  qreal x = 0;
  qreal y = 0;
  switch (zone) {
    case 1:
      x = left, y = top;
      break;
    case 2:
      x = middle_x, y = top;
      break;
    case 3:
      x = right, y = top;
      break;
    case 4:
      x = left, y = middle_y;
      break;
    case 6:
      x = right, y = middle_y;
      break;
    case 7:
      x = left, y = bottom;
      break;
    case 8:
      x = middle_x, y = bottom;
      break;
    case 9:
      x = right, y = bottom;
      break;
    // Zone 5, the inside, has no handle.
    default:
      return QRectF();
  }
  return QRectF(x - kHalfHandle, y - kHalfHandle, kHandleSize, kHandleSize);
}

void ScreenShotWindow::UpdateSelection() {
  // begin_ and end_ may lie either way round during a drag; normalizing keeps the width and height
  // from being negative.
  selection_ = QRectF(begin_, end_).normalized();
}

void ScreenShotWindow::SetCursorForZone(int zone) {
  setCursor(CursorForZone(zone));
}

void ScreenShotWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Cancel();
    return;
  }
  if (event->button() != Qt::LeftButton)
    return;
  const QPointF pos = event->localPos();
  if (state_ == kIdle) {
    state_ = kDrawing;
    setCursor(Qt::CrossCursor);
    begin_ = pos;
    end_ = pos;
    // Replaced at once, so that a repaint before the first move shows an empty selection.
    selection_ = QRectF(pos, QSizeF(0, 0));
    return;
  }
  if (state_ != kSelected)
    return;
  // For a corner, begin_ becomes the opposite corner, which stays put while end_ follows the
  // pointer. Zone 9 needs no case, as begin_ is already the top left corner, and the edges 2, 4, 6
  // and 8 later change a single coordinate.
  switch (hit_zone_) {
    case 1:
      begin_ = selection_.bottomRight();
      break;
    case 3:
      begin_ = selection_.bottomLeft();
      break;
    case 7:
      begin_ = selection_.topRight();
      break;
    case 5:
      move_anchor_ = pos;
      break;
    default:
      break;
  }
  if (hit_zone_ != 0)
    SetCursorForZone(hit_zone_);
}

// Shifts the selection by the way the pointer went since the last call, without changing its size.
// The axes are judged apart: on a screen 1920 wide, a selection from x 1700 to 1900 does not take
// a dx of 30, as 1930 is past the border, but still moves up or down.
void ScreenShotWindow::MoveSelection(const QPointF& pos) {
  const qreal dx = std::round(pos.x()) - move_anchor_.x();
  const qreal dy = std::round(pos.y()) - move_anchor_.y();
  move_anchor_ = pos;
  QPointF top_left = selection_.topLeft();
  QPointF bottom_right = selection_.bottomRight();
  // A shift that would reach the screen's border is dropped for its axis.
  if (top_left.x() + dx > 0 && bottom_right.x() + dx < screen_width_) {
    top_left.rx() += dx;
    bottom_right.rx() += dx;
  }
  if (top_left.y() + dy > 0 && bottom_right.y() + dy < screen_height_) {
    top_left.ry() += dy;
    bottom_right.ry() += dy;
  }
  // Both corners are written back because the caller rebuilds selection_ from them.
  begin_ = top_left;
  end_ = bottom_right;
}

void ScreenShotWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->localPos();
  const bool left_held = event->buttons() & Qt::LeftButton;
  if (left_held && (state_ == kDrawing || state_ == kSelected)) {
    if (state_ == kDrawing) {
      end_ = pos;
    } else {
      // hit_zone_ is not tested again while the button is held, so a drag keeps its handle even
      // when the pointer runs ahead of it or crosses the opposite side.
      switch (hit_zone_) {
        case 0:
          setCursor(Qt::ArrowCursor);
          break;
        case 1:
        case 3:
        case 7:
        case 9:
          end_ = pos;
          break;
        // Edge drags rely on begin_ being the top left and end_ the bottom right corner, as the
        // last release left them.
        case 2:
          begin_.setY(std::round(pos.y()));
          break;
        case 4:
          begin_.setX(std::round(pos.x()));
          break;
        case 6:
          end_.setX(std::round(pos.x()));
          break;
        case 8:
          end_.setY(std::round(pos.y()));
          break;
        case 5:
          MoveSelection(pos);
          break;
        default:
          break;
      }
    }
    UpdateSelection();
    update();
    return;
  }
  // The zone found here is the one the next press acts on.
  if (event->buttons() == Qt::NoButton && state_ == kSelected) {
    hit_zone_ = HitTest(selection_, pos);
    SetCursorForZone(hit_zone_);
    return;
  }
  if (left_held)
    update();
}

void ScreenShotWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  if (state_ == kDrawing) {
    setCursor(Qt::ArrowCursor);
    end_ = event->localPos();
    if (end_ == begin_) {
      // A click without a drag selects nothing.
      state_ = kIdle;
    } else {
      state_ = kSelected;
      UpdateSelection();
      // Puts the corners in order whichever way the drag went: from (300, 150) to (100, 50),
      // begin_ becomes (100, 50).
      begin_ = selection_.topLeft();
      end_ = selection_.bottomRight();
    }
  } else if (state_ == kSelected) {
    // Taken from selection_ because a press on a corner handle has moved begin_ to the opposite
    // corner; without a drag in between, this restores it.
    begin_ = selection_.topLeft();
    end_ = selection_.bottomRight();
  }
  update();
}

void ScreenShotWindow::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  // Zone 5 is only ever found with a selection present, and Reset() clears it, so no test of
  // state_ is needed.
  if (hit_zone_ == 5)
    Finish();
}

void ScreenShotWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      Cancel();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Unlike the double-click, the keys work wherever the pointer is.
      if (state_ == kSelected)
        Finish();
      break;
    default:
      break;
  }
}

void ScreenShotWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, screen_image_);
  painter.fillRect(QRect(0, 0, screen_width_, screen_height_),
                   QColor(0, 0, 0, kDimAlpha));
  if (state_ == kDrawing || state_ == kSelected) {
    painter.setPen(
        QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(selection_);
    // Puts the undimmed pixels back over the selection. Drawn after the frame, it covers the part
    // of the line that lies inside; the handles follow so that they stay whole.
    painter.drawPixmap(selection_, screen_image_, selection_);
    DrawHandles(&painter);
  }
  // Last, so that nothing covers the hint.
  DrawHint(&painter);
}

void ScreenShotWindow::DrawHint(QPainter* painter) const {
  const QRect hint = HintRect();
  // Saved and restored so that the pen, brush and smoothing set here do not leak into later
  // painting.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(0, 0, 0, kHintPlateAlpha));
  painter->drawRoundedRect(hint, kHintRadius, kHintRadius);
  painter->setPen(Qt::white);
  painter->setFont(font());
  painter->drawText(hint, Qt::AlignCenter | Qt::TextSingleLine, HintText());
  painter->restore();
}

void ScreenShotWindow::DrawHandles(QPainter* painter) const {
  painter->save();
  painter->setPen(
      QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->setBrush(Qt::white);
  for (int zone : kHandleZones)
    painter->drawRect(HandleRect(selection_, zone));
  painter->restore();
}

void ScreenShotWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Cancel() and Finish() both come through here, so after a finished shot sig_Close follows
  // sig_ScreenShot.
  emit sig_Close();
}
