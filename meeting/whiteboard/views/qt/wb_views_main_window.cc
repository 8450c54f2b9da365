#include "meeting/whiteboard/views/qt/wb_views_main_window.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdint>
#include <optional>

#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/qt/native_painter_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_scroll_view.h"

namespace wb {
namespace {

// The band round every page that holds its shadow, the gap between pages,
// the placeholder's half side and ring, and its text: 12 points at 96 dots
// per inch.
const uibase::WbWindowConfig kMainWindowLayout{gfx::Insets(3, 5, 7, 5), 4, 50,
                                               4, 12.0f * 96.0f / 72.0f};

// The margins round the pages that the base lays out with: at a set zoom
// (the caption bar's height above them) and when the page is fitted.
const gfx::Insets kMainWindowNormalMargins(57, 0, 0, 0);

// The fitted top is the shadow band's bottom less its top, and 4.
gfx::Insets MainWindowFitMargins() {
  return gfx::Insets(kMainWindowLayout.pageInsets.bottom() -
                         kMainWindowLayout.pageInsets.top() + 4,
                     50, 0, 50);
}

// The cursors of the base's hit codes: the eight handles clockwise from
// the top-left corner, the two line ends, the inside of a text box and a
// selection to move.
std::optional<Qt::CursorShape> CursorShapeForCode(int code) {
  switch (code) {
    case 1:
    case 5:
      return Qt::SizeFDiagCursor;
    case 2:
    case 6:
      return Qt::SizeHorCursor;
    case 3:
    case 7:
    case 9:
    case 10:
      return Qt::SizeBDiagCursor;
    case 4:
    case 8:
      return Qt::SizeVerCursor;
    case uibase::kHitInsideText:
      return Qt::IBeamCursor;
    case uibase::kHitMove:
      return Qt::SizeAllCursor;
    default:
      return std::nullopt;
  }
}

}  // namespace

WBViewsMainWindow::HandMovePageImpl::HandMovePageImpl(QWidget* widget)
    : widget_(widget), saved_(widget->cursor()) {
  widget->setCursor(Qt::ClosedHandCursor);
}

WBViewsMainWindow::HandMovePageImpl::~HandMovePageImpl() {
  if (widget_)
    widget_->setCursor(saved_);
}

WBViewsMainWindow::WBViewsMainWindow(uibase::WbViews* views)
    : QWidget(nullptr),
      uibase::WbMainWindow(views,
                           CreateNativePainter(this),
                           kMainWindowLayout,
                           kMainWindowNormalMargins,
                           MainWindowFitMargins()),
      defaultCursor_(cursor()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

WBViewsMainWindow::~WBViewsMainWindow() {
  observers_.Clear();
  // The base's teardown calls back into this class (text input, the hand's
  // cursor), so it is detached while this part still exists.
  SetDocument(nullptr);
  GetScrollTarget()->SetScrollView(nullptr);
}

void WBViewsMainWindow::AddObserver(Observer* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void WBViewsMainWindow::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

std::unique_ptr<uibase::WbMainWindow::HandMovePageEntry>
WBViewsMainWindow::CreateHandMove() {
  return std::make_unique<HandMovePageImpl>(this);
}

void WBViewsMainWindow::SetCursorShape(int code) {
  if (code == 0) {
    setCursor(defaultCursor_);
    return;
  }
  if (const std::optional<Qt::CursorShape> shape = CursorShapeForCode(code))
    setCursor(*shape);
}

void WBViewsMainWindow::EnableTextInput() {
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_KeyCompression, true);
}

void WBViewsMainWindow::DisableTextInput() {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAttribute(Qt::WA_KeyCompression, false);
}

void* WBViewsMainWindow::GetNativeWidget() {
  return static_cast<QWidget*>(this);
}

gfx::Size WBViewsMainWindow::GetViewSize() {
  return gfx::Size(width(), height());
}

void WBViewsMainWindow::paintEvent(QPaintEvent* event) {
  QPainter widget_painter(this);
  {
    uibase::WbCanvas canvas(std::make_unique<uibase::WbNativeHandle>(
        uibase::WbNativeHandle{&widget_painter, uibase::kPumpKindQt}));
    const QRect area = event->rect();
    if (uibase::WbRenderer* renderer = painter()->GetRenderer())
      renderer->Render(
          canvas, gfx::Rect(area.x(), area.y(), area.width(), area.height()));
  }
  widget_painter.end();
}

void WBViewsMainWindow::mousePressEvent(QMouseEvent* event) {
  if (GetDocument()) {
    const gfx::Point point = ViewportPoint(event);
    for (Observer& observer : observers_)
      observer.OnMousePress(point);
    // An observer may have detached the document.
    uibase::WbEventTarget* target = Target();
    if (GetDocument() && target) {
      const WBViewsMouseEvent mouse(event);
      if (event->button() == Qt::LeftButton)
        target->OnLeftButtonPress(mouse);
      else if (event->button() == Qt::RightButton)
        target->OnRightButtonPress(mouse);
    }
  }
  QWidget::mousePressEvent(event);
}

void WBViewsMainWindow::mouseReleaseEvent(QMouseEvent* event) {
  uibase::WbEventTarget* target = Target();
  if (GetDocument() && target) {
    const WBViewsMouseEvent mouse(event);
    if (event->button() == Qt::LeftButton)
      target->OnLeftButtonRelease(mouse);
    else if (event->button() == Qt::RightButton)
      target->OnRightButtonRelease(mouse);
  }
  QWidget::mouseReleaseEvent(event);
}

void WBViewsMainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (GetDocument()) {
    const gfx::Point point = ViewportPoint(event);
    for (Observer& observer : observers_)
      observer.OnMouseMove(point);
  }
  if (uibase::WbEventTarget* target = Target()) {
    const WBViewsMouseEvent mouse(event);
    target->OnMouseMove(mouse);
  }
  QWidget::mouseMoveEvent(event);
}

void WBViewsMainWindow::keyPressEvent(QKeyEvent* event) {
  if (uibase::WbEventTarget* target = Target()) {
    const WBViewsKeyEvent key(event);
    target->OnKeyPress(key);
  }
  QWidget::keyPressEvent(event);
}

void WBViewsMainWindow::keyReleaseEvent(QKeyEvent* event) {
  if (uibase::WbEventTarget* target = Target()) {
    const WBViewsKeyEvent key(event);
    target->OnKeyRelease(key);
  }
  QWidget::keyReleaseEvent(event);
}

void WBViewsMainWindow::inputMethodEvent(QInputMethodEvent* event) {
  if (uibase::WbEventTarget* target = Target()) {
    const WBViewsInputMethodEvent input(event);
    target->OnInputMethod(input);
  }
  QWidget::inputMethodEvent(event);
}

gfx::Point WBViewsMainWindow::ViewportPoint(const QMouseEvent* event) const {
  const gfx::Point point = ToWbPoint(event->localPos());
  uibase::WbScrollView* view = scroll_view();
  if (!view)
    return point;
  // Held inside the int range, as the position itself is.
  const auto less = [](int value, int offset) {
    return gfx::ClampToInt(static_cast<int64_t>(value) - offset);
  };
  return gfx::Point(
      less(point.x(), view->GetHorizontalScrollBar()->GetPosition()),
      less(point.y(), view->GetVerticalScrollBar()->GetPosition()));
}

uibase::WbEventTarget* WBViewsMainWindow::Target() const {
  return painter()->GetEventTarget();
}

}  // namespace wb
