/*
 * Works out where popups and windows go and prepares text and pixmaps for display. For a popup,
 * the anchor code yields a point, the offset is added, and a rule from kPopupRules shifts the
 * popup's top-left corner from there; a corner on no screen is then corrected by the same rule.
 * CustomMenu takes its position from this, and CustomTreeDelegate its elided text. The functions
 * share no state.
 */
#include "widgets/desktop_helpers.h"

#include <QApplication>
#include <QBitmap>
#include <QBrush>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

// QRect's right() and bottom() are the last pixels inside. For a rectangle at (100, 50) sized 80
// by 20, code 5 gives (140, 60) and code 9 gives (179, 69). An unknown code counts as 1.
QPoint AnchorPoint(const QRect& rect, int anchor_code) {
  const int center_x = rect.left() + rect.width() / 2;
  const int center_y = rect.top() + rect.height() / 2;
  switch (anchor_code) {
    case 2:
      return {center_x, rect.top()};
    case 3:
      return {rect.right(), rect.top()};
    case 4:
      return {rect.left(), center_y};
    case 5:
      return {center_x, center_y};
    case 6:
      return {rect.right(), center_y};
    case 7:
      return {rect.left(), rect.bottom()};
    case 8:
      return {center_x, rect.bottom()};
    case 9:
      return {rect.right(), rect.bottom()};
    default:
      return rect.topLeft();
  }
}

// Where a popup corrects a corner that lies on no screen: the x and the y it
// takes when it passes the screen's left or top edge.
enum class Fix { kPoint, kScreen, kBelowAnchor };

struct PopupRule {
  int code;
  // The corner relative to the point, in whole and half popup sizes.
  int dx_halves;
  // -2 puts the popup wholly above the point, -1 centres it on the point and 0 starts it there;
  // dx_halves works the same way to the left.
  int dy_halves;
  Fix fix_x;
  Fix fix_y;
};

// Code 5 has no row, so it ends like any unknown code, with the position (0, 0).
constexpr PopupRule kPopupRules[] = {
    {1, -2, -2, Fix::kPoint, Fix::kPoint},
    {2, -1, -2, Fix::kScreen, Fix::kBelowAnchor},
    {3, 0, -2, Fix::kScreen, Fix::kPoint},
    {4, -2, -1, Fix::kPoint, Fix::kScreen},
    {6, 0, -1, Fix::kScreen, Fix::kPoint},
    {7, -2, 0, Fix::kPoint, Fix::kScreen},
    {8, -1, 0, Fix::kScreen, Fix::kScreen},
    {9, 0, 0, Fix::kScreen, Fix::kScreen},
};

int Shift(int size, int halves) {
  // Halves round toward zero, as the sizes are never negative.
  return halves == -2 ? -size : halves == -1 ? -(size / 2) : 0;
}

}  // namespace

QPoint CalcPopupPosition(QWidget* screen_widget,
                         const QSize& popup_size,
                         const QRect& anchor_rect,
                         int anchor_code,
                         int popup_code,
                         const QPoint& offset) {
  const PopupRule* rule = nullptr;
  for (const PopupRule& r : kPopupRules) {
    if (r.code == popup_code)
      rule = &r;
  }
  if (rule == nullptr)
    return QPoint(0, 0);
  const QPoint p = AnchorPoint(anchor_rect, anchor_code) + offset;
  // With code 8 and a popup 200 wide, p = (500, 300) gives q = (400, 300): centred under the
  // point.
  QPoint q(p.x() + Shift(popup_size.width(), rule->dx_halves),
           p.y() + Shift(popup_size.height(), rule->dy_halves));
  // Only the top-left corner is tested; on any screen, not just the widget's, it is kept.
  if (QGuiApplication::screenAt(q) != nullptr)
    return q;
  // Without a screen widget, the primary screen (Qt answers an empty
  // rectangle for a null widget).
  QRect screen;
  if (screen_widget != nullptr)
    screen = QApplication::desktop()->screenGeometry(screen_widget);
  else if (QScreen* primary = QGuiApplication::primaryScreen())
    screen = primary->geometry();
  // Code 1 with p = (50, 40) and a 200 by 100 popup gives q = (-150, -60). On a lone screen
  // starting at (0, 0), kPoint turns this into (50, 40), so the popup opens below right of the
  // point instead.
  if (q.x() < screen.left())
    q.setX(rule->fix_x == Fix::kPoint ? p.x() : screen.left());
  if (q.y() < screen.top()) {
    switch (rule->fix_y) {
      case Fix::kPoint:
        q.setY(p.y());
        break;
      case Fix::kScreen:
        q.setY(screen.top());
        break;
      case Fix::kBelowAnchor:
        // From a point on the anchor's top edge this lands just under the anchor: top 10 and
        // height 30 give 40.
        q.setY(p.y() + anchor_rect.height());
        break;
    }
  }
  return q;
}

void CenterWidget(QWidget* widget, QWidget* anchor) {
  if (widget == nullptr)
    return;
  // Moved before it is shown, so it does not appear elsewhere first.
  CenterOver(widget, anchor);
  widget->show();
}

void CenterOver(QWidget* widget, QWidget* anchor) {
  if (widget == nullptr)
    return;
  QRect area;
  if (anchor != nullptr) {
    // geometry() is relative to the parent, so only the outermost widget gives screen coordinates.
    QWidget* top = anchor;
    while (top->parentWidget() != nullptr)
      top = top->parentWidget();
    area = top->geometry();
  } else {
    area = QApplication::desktop()->availableGeometry(widget);
  }
  // Uses the widget's current size, so size it first. An area at 100, 800 wide, puts a widget 300
  // wide at 350.
  widget->move(area.left() + (area.width() - widget->width()) / 2,
               area.top() + (area.height() - widget->height()) / 2);
}

QString ElideText(const QFont& font, const QString& text, int width) {
  const QFontMetrics metrics(font);
  if (metrics.horizontalAdvance(text) <= width)
    return text;
  return metrics.elidedText(text, Qt::ElideRight, width);
}

bool IsValidFileName(const char* name) {
  if (name == nullptr)
    return true;
  // Looks for these nine characters only; an empty name passes, as null does.
  return std::strpbrk(name, "\\/:*?\"<>|") == nullptr;
}

QPixmap MakeRoundPixmap(const QPixmap& source, int radius) {
  if (source.isNull())
    return QPixmap();
  const int side = 2 * radius;
  if (side <= 0)
    return QPixmap();
  QBitmap mask(side, side);
  QPainter painter(&mask);
  painter.setRenderHints(QPainter::Antialiasing |
                         QPainter::SmoothPixmapTransform);
  painter.fillRect(0, 0, side, side, Qt::white);
  painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
  // In a mask black keeps a pixel and white drops it. Qt limits the corner radius to half the
  // side, so a side of 40 uses 20 and gives a circle.
  painter.drawRoundedRect(0, 0, side, side, 99.0, 99.0, Qt::AbsoluteSize);
  // The painter must let go of the bitmap before it is used as a mask.
  painter.end();
  QPixmap round =
      source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  round.setMask(mask);
  return round;
}

bool AllowWindowMessage(unsigned /*message*/, bool /*allow*/) {
  return false;
}
