#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"

namespace wb {

// One of the area's two Qt scroll bars, looked up at every call.
class WBViewsScrollArea::QScrollBarWrapper : public uibase::WbScrollBar {
 public:
  QScrollBarWrapper(WBViewsScrollArea* area, bool horizontal)
      : area_(area), horizontal_(horizontal) {}

  void SetPosition(int position) override {
    if (QScrollBar* bar = Bar())
      bar->setValue(position);
  }
  int GetPosition() const override {
    const QScrollBar* bar = Bar();
    return bar ? bar->value() : 0;
  }

 private:
  QScrollBar* Bar() const {
    return horizontal_ ? area_->horizontalScrollBar()
                       : area_->verticalScrollBar();
  }

  WBViewsScrollArea* const area_;
  const bool horizontal_;
};

WBViewsScrollArea::WBViewsScrollArea(uint32_t background_color, QWidget* parent)
    : QScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAlignment(Qt::AlignCenter);
  // Qt passes the tracking on to the viewport, where the moves arrive.
  setMouseTracking(true);

  // Around the pages the viewport and the window it scrolls (which the
  // area fills) show the views' colour. A host's style sheet gives every
  // widget a palette of its own, which would put the host's ground there:
  // the colour is a rule of the viewport's own sheet.
  QPalette palette = viewport()->palette();
  palette.setColor(viewport()->backgroundRole(), ToQColor(background_color));
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(true);
  viewport()->setObjectName(QStringLiteral("wb_views_viewport"));
  viewport()->setStyleSheet(
      QStringLiteral("QWidget#wb_views_viewport, QWidget#wb_views_viewport > "
                     "QWidget { background-color: %1; }")
          .arg(ToQColor(background_color).name()));

  connect(horizontalScrollBar(), SIGNAL(sliderPressed()), this,
          SLOT(OnSliderPressed()));
  connect(horizontalScrollBar(), SIGNAL(sliderReleased()), this,
          SLOT(OnSliderReleased()));
  connect(verticalScrollBar(), SIGNAL(sliderPressed()), this,
          SLOT(OnSliderPressed()));
  connect(verticalScrollBar(), SIGNAL(sliderReleased()), this,
          SLOT(OnSliderReleased()));

  horizontal_ = std::make_unique<QScrollBarWrapper>(this, true);
  vertical_ = std::make_unique<QScrollBarWrapper>(this, false);
}

WBViewsScrollArea::~WBViewsScrollArea() {
  // The content widget goes while the area is whole: a page window leaves
  // its scroll view as it goes, which Qt's own deletion of the children
  // would ask of an area already half destroyed.
  delete widget();
}

void WBViewsScrollArea::AddObserver(Observer* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void WBViewsScrollArea::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

uibase::WbScrollBar* WBViewsScrollArea::GetHorizontalScrollBar() {
  return horizontal_.get();
}

uibase::WbScrollBar* WBViewsScrollArea::GetVerticalScrollBar() {
  return vertical_.get();
}

gfx::Size WBViewsScrollArea::GetViewportSize() const {
  const QRect geometry = viewport()->geometry();
  return gfx::Size(std::max(0, geometry.width()),
                   std::max(0, geometry.height()));
}

void WBViewsScrollArea::SetContentSize(const gfx::Size& size) {
  if (QWidget* content = widget())
    content->resize(size.width(), size.height());
}

void WBViewsScrollArea::MoveContent(const gfx::Point& point) {
  if (QWidget* content = widget())
    content->move(point.x(), point.y());
}

void WBViewsScrollArea::resizeEvent(QResizeEvent* event) {
  const gfx::Size size(std::max(0, event->size().width()),
                       std::max(0, event->size().height()));
  for (Observer& observer : observers_)
    observer.OnScrollViewResized(size);
  QScrollArea::resizeEvent(event);
}

void WBViewsScrollArea::scrollContentsBy(int dx, int dy) {
  for (Observer& observer : observers_)
    observer.OnScrollViewScrolled(dx, dy);
  QScrollArea::scrollContentsBy(dx, dy);
}

void WBViewsScrollArea::mousePressEvent(QMouseEvent* event) {
  const gfx::Point point = ToWbPoint(event->localPos());
  for (Observer& observer : observers_)
    observer.OnScrollViewMousePress(point);
}

void WBViewsScrollArea::mouseMoveEvent(QMouseEvent* event) {
  const gfx::Point point = ToWbPoint(event->localPos());
  for (Observer& observer : observers_)
    observer.OnScrollViewMouseMove(point);
}

void WBViewsScrollArea::wheelEvent(QWheelEvent* event) {
  const WBViewsWheelEvent wheel(event);
  bool handled = false;
  for (Observer& observer : observers_)
    observer.OnScrollViewWheel(wheel, &handled);
  if (!handled)
    QScrollArea::wheelEvent(event);
}

void WBViewsScrollArea::keyPressEvent(QKeyEvent* event) {
  const WBViewsKeyEvent key(event);
  bool handled = false;
  for (Observer& observer : observers_)
    observer.OnScrollViewKeyPress(key, &handled);
  if (!handled)
    QScrollArea::keyPressEvent(event);
}

void WBViewsScrollArea::keyReleaseEvent(QKeyEvent* /*event*/) {}

void WBViewsScrollArea::OnSliderPressed() {
  for (Observer& observer : observers_)
    observer.OnScrollBarPressed();
}

void WBViewsScrollArea::OnSliderReleased() {
  for (Observer& observer : observers_)
    observer.OnScrollBarReleased();
}

}  // namespace wb
