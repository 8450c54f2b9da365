/*
 * Turns a subtitle record into a painted strip and keeps that strip on one screen. SetSubtitle
 * copies the record into members, and UpdateLayout derives the height, the text rectangle and the
 * timer from them; paintEvent then only draws what these hold. SetScreen, the drag handlers and
 * the screen signals decide the position, and all of them end in Place, whose target moveEvent
 * defends. SetScreen may change the width without a new layout, so UpdateLayout or SetSubtitle has
 * to follow it. A non-null drag_offset_ means that a drag is under way.
 */
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

constexpr int kSubtitleFont = 15;
constexpr int kMargin = 10;
constexpr int kExtraHeight = 20;
// Pixels per timer tick; the speed changes the period, not the step.
constexpr int kStep = 2;
constexpr uint32_t kScrollStyle = 3;
constexpr int kMaxReplacements = 4;

ConfSubtitleWindow* g_instance = nullptr;

}  // namespace

ConfSubtitleWindow::ConfSubtitleWindow() : QWidget(nullptr) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  // Closing deletes the window, and the destructor then clears g_instance, so a later
  // GetInstance(true) builds a new strip.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("subtitle_window"));
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ConfSubtitleWindow::OnScrollTimer);
  connect(qApp, &QGuiApplication::screenRemoved, this,
          [this](QScreen* screen) { OnScreenRemoved(screen); });
  int index = -1;
  if (QWidget* frame = PrimaryFrame())
    index = QGuiApplication::screens().indexOf(frame->screen());
  if (index < 0)
    index =
        QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
  SetScreen(index);
}

ConfSubtitleWindow::~ConfSubtitleWindow() {
  // After ResetInstance a newer strip may be registered; an older one that dies must not
  // unregister it.
  if (g_instance == this)
    g_instance = nullptr;
}

ConfSubtitleWindow* ConfSubtitleWindow::GetInstance(bool create) {
  if (!g_instance && create)
    g_instance = new ConfSubtitleWindow();
  return g_instance;
}

// Forgets the strip without deleting it; a window that still exists lives on until it is closed or
// deleted.
void ConfSubtitleWindow::ResetInstance() {
  g_instance = nullptr;
}

void ConfSubtitleWindow::CloseWidget() {
  close();
}

// Level 5 gives 30 points; level 2 gives 12, raised to 24; level 14 and above give 84, cut to 80.
int ConfSubtitleWindow::PointSizeOf(uint32_t level) {
  // The level is bounded first, so no product overflows.
  const int bounded = static_cast<int>(std::min<uint32_t>(level, 14));
  return std::clamp(bounded * 6, kMinPointSize, kMaxPointSize);
}

// A higher speed means a shorter period: 5 gives 15 ms, 0 gives 45 ms, -5 gives 75 ms. Bounding
// first keeps the product from overflowing.
int ConfSubtitleWindow::PeriodOf(int32_t speed) {
  const int bounded = std::clamp<int32_t>(speed, -5, 5);
  return std::clamp(45 - 6 * bounded, 15, 75);
}

void ConfSubtitleWindow::SetSubtitle(const QConfSubtitle& subtitle) {
  const ConfSubtitle& record = subtitle.Get();
  text_ = QString::fromUtf8(record.subtitle_text().data(),
                            static_cast<int>(record.subtitle_text().size()));
  if (text_.isEmpty())
    text_ = QObject::tr("Conference subtitles");
  // Without settings the font of the previous call stays; only its size follows the record.
  if (ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings())
    font_ = settings->fonts[kSubtitleFont];
  const int points = PointSizeOf(record.font_size());
  if (font_.pointSize() != points)
    font_.setPointSize(points);
  text_colour_ = QColor::fromRgba(record.text_color());
  background_colour_ = QColor::fromRgba(record.background_color());
  style_ = record.style();
  speed_ = record.roll_speed();
  // Comes last, because the layout reads the text, font, style and speed set above.
  UpdateLayout();
}

void ConfSubtitleWindow::SetScreen(int index) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* screen = index >= 0 && index < screens.size()
                        ? screens[index]
                        : QGuiApplication::primaryScreen();
  // Staying on the same screen leaves the position alone, so a dragged strip does not jump to the
  // top.
  if (!screen || screen == screen_)
    return;
  // Otherwise the former screen's geometry changes would still move the strip.
  if (geometry_connection_)
    disconnect(geometry_connection_);
  screen_ = screen;
  geometry_connection_ = connect(
      screen, &QScreen::geometryChanged, this,
      [this](const QRect& geometry) { OnScreenGeometryChanged(geometry); });
  setFixedWidth(screen->geometry().width());
  PlaceAtTop(screen->geometry());
}

void ConfSubtitleWindow::OnScreenGeometryChanged(const QRect& geometry) {
  // This also takes a strip the user had dropped elsewhere back to the top.
  PlaceAtTop(geometry);
  if (width() != geometry.width()) {
    setFixedWidth(geometry.width());
    UpdateLayout();
  }
}

// Gives -1 when the strip's centre lies on no screen; SetScreen then takes the primary one.
int ConfSubtitleWindow::ScreenIndexHoldingWindow() const {
  QScreen* holder = QGuiApplication::screenAt(geometry().center());
  return QGuiApplication::screens().indexOf(holder);
}

void ConfSubtitleWindow::OnScreenRemoved(QScreen* screen) {
  if (screen != screen_)
    return;
  // The removed screen must not be taken again.
  screen_ = nullptr;
  geometry_connection_ = QMetaObject::Connection();
  int index = ScreenIndexHoldingWindow();
  if (index >= 0 && QGuiApplication::screens()[index] == screen)
    index = -1;
  SetScreen(index);
  UpdateLayout();
}

void ConfSubtitleWindow::UpdateLayout() {
  // A change from the scrolling style to a still one must end the ticking.
  if (timer_->isActive())
    timer_->stop();
  const QFontMetrics metrics(font_);
  const int h = metrics.height();
  if (height() != h + kExtraHeight) {
    setFixedHeight(h + kExtraHeight);
    // A taller strip may reach the title bar now.
    if (at_top_ && screen_)
      PlaceAtTop(screen_->geometry());
  }
  if (style_ == kScrollStyle) {
    // The left edge is kept, so a new text or speed carries on from the current scroll position.
    // The -1 is there because QRect's bottom is top + height - 1.
    text_rect_.setBottom(text_rect_.top() + h + kExtraHeight - 1);
    const int advance = metrics.horizontalAdvance(text_);
    if (text_rect_.width() != advance)
      text_rect_.setWidth(advance);
    timer_->start(PeriodOf(speed_));
  } else {
    text_rect_ = QRect(kMargin, 0, width() - 2 * kMargin, height());
  }
  update();
}

// While the pointer is over the strip the timer keeps running but the text stands still. Once the
// text has left on the left, it re-enters with its first pixel column at the right edge.
void ConfSubtitleWindow::OnScrollTimer() {
  if (hovered_)
    return;
  text_rect_.translate(-kStep, 0);
  if (text_rect_.right() <= 0)
    text_rect_.moveLeft(width() - 1);
  update();
}

void ConfSubtitleWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QColor background = background_colour_;
  if (hovered_)
    background.setAlpha(255);
  painter.fillRect(rect(), background);
  painter.setFont(font_);
  painter.setPen(text_colour_);
  Qt::Alignment alignment = Qt::AlignVCenter;
  // Any style other than 1, 2 and 3 is centred, so an unknown value from a peer still draws.
  if (style_ == 1 || style_ == kScrollStyle)
    alignment |= Qt::AlignLeft;
  else if (style_ == 2)
    alignment |= Qt::AlignRight;
  else
    alignment |= Qt::AlignHCenter;
  painter.drawText(text_rect_, static_cast<int>(alignment), text_);
}

void ConfSubtitleWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Pressed at (500, 12) on a strip at (0, 0), the offset is (500, 12); a move to (500, 300) then
  // puts the strip at (0, 288).
  drag_offset_ = event->globalPos() - pos();
}

void ConfSubtitleWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_offset_.isNull()) {
    move(event->globalPos() - drag_offset_);
    event->accept();
  }
  QWidget::mouseMoveEvent(event);
}

void ConfSubtitleWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // Saved now, since the offset is cleared before the final placing needs it.
  const int offset_y = drag_offset_.y();
  // The screen is the one the strip was dropped on: where the drag put it,
  // not the geometry the window manager may still be reporting from the
  // drag's earlier steps.
  if (drag_offset_.isNull()) {
    SetScreen(ScreenIndexHoldingWindow());
  } else {
    const QRect dropped(event->globalPos() - drag_offset_, size());
    SetScreen(QGuiApplication::screens().indexOf(
        QGuiApplication::screenAt(dropped.center())));
  }
  // Cleared only after SetScreen, and before Place, so that moveEvent guards the dropped position.
  // at_top_ is reset here because SetScreen sets it when the screen changes.
  drag_offset_ = QPoint();
  at_top_ = false;
  // Only the height of the drop is kept; the strip snaps to the screen's left edge, as it spans
  // the full width.
  if (screen_)
    Place(
        QPoint(screen_->geometry().left(), event->globalPos().y() - offset_y));
  UpdateLayout();
}

void ConfSubtitleWindow::Place(const QPoint& where) {
  // Set before the move, so that the resulting moveEvent finds the strip where it belongs.
  placed_ = where;
  replacements_ = 0;
  move(where);
}

// With bars covering rows 0 to 59 the strip starts at row 60. The test uses the current height, so
// a new height needs a new placing.
QPoint ConfSubtitleWindow::TopOf(const QRect& screen) const {
  const QRect bar = PrimaryFrameBarsRect();
  const QRect strip(screen.topLeft(), QSize(screen.width(), height()));
  if (!bar.isEmpty() && bar.intersects(strip))
    return QPoint(screen.left(), bar.bottom() + 1);
  return screen.topLeft();
}

void ConfSubtitleWindow::PlaceAtTop(const QRect& screen) {
  at_top_ = true;
  Place(TopOf(screen));
}

void ConfSubtitleWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!drag_offset_.isNull() || !isVisible() || pos() == placed_)
    return;
  // When screens come, change or go, the window manager may still carry
  // out an earlier request, or move the strip off a screen that went, after
  // the strip had followed its screen: outside a drag the strip goes back
  // where it was placed. A few times only, so that a window manager that
  // insists on a place of its own is not fought for ever.
  if (replacements_ < kMaxReplacements) {
    // Counted before the move, which may deliver its own moveEvent within the call.
    ++replacements_;
    move(placed_);
  }
}

void ConfSubtitleWindow::enterEvent(QEvent* /*event*/) {
  hovered_ = true;
  update();
}

void ConfSubtitleWindow::leaveEvent(QEvent* /*event*/) {
  hovered_ = false;
  update();
}

}  // namespace conf
