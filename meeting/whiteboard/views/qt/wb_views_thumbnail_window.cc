#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"

#include <QFont>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <memory>

#include "meeting/whiteboard/views/qt/native_painter_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace wb {

namespace {

// Small pictures with a narrow shadow band, 18 pixels below each for its
// number, and a small placeholder (6 points at 96 dots per inch).
uibase::WbWindowConfig ThumbnailConfig() {
  uibase::WbWindowConfig config;
  config.pageInsets = gfx::Insets(3, 5, 7, 5);
  config.pageSpacing = 18;
  config.placeholderRadius = 15;
  config.placeholderMargin = 2;
  config.placeholderFontSize = 6.0f * 96.0f / 72.0f;
  return config;
}

// Top, left, bottom, right.
constexpr gfx::Insets kThumbnailMargins(18, 5, 0, 5);

// The number sits this far above the bottom of its band.
constexpr int kCaptionBottomGap = 6;

}  // namespace

WBViewsThumbnailWindow::WBViewsThumbnailWindow(uibase::WbViews* views)
    : QWidget(nullptr),
      uibase::WbWindow(views,
                       CreateNativePainter(this),
                       ThumbnailConfig(),
                       kThumbnailMargins) {}

WBViewsThumbnailWindow::~WBViewsThumbnailWindow() {
  // The area first, so that leaving the document resizes nothing.
  GetScrollTarget()->SetScrollView(nullptr);
  SetDocument(nullptr);
}

void WBViewsThumbnailWindow::OnScrollViewKeyPress(
    const uibase::WbKeyEvent& event,
    bool* handled) {
  if (handled)
    *handled = true;
  uibase::WbDoc* doc = GetDocument();
  if (!doc)
    return;
  int64_t target = doc->GetCurrentPageIndex();
  if (event.GetKey() == Qt::Key_PageUp)
    --target;
  else if (event.GetKey() == Qt::Key_PageDown)
    ++target;
  else
    return;
  if (target >= 0 && target < doc->GetPageCount())
    SwitchToPage(static_cast<int32_t>(target));
}

int32_t WBViewsThumbnailWindow::GetWindowType() const {
  return 1;
}

void WBViewsThumbnailWindow::OnCurrentPageChanged(int32_t old_page,
                                                  int32_t new_page) {
  RepaintPicture(new_page);
  if (old_page != new_page)
    RepaintPicture(old_page);
}

gfx::Rect WBViewsThumbnailWindow::GetCaptionRect(int32_t page) const {
  const gfx::Rect cell = GetPageCellRect(page);
  const gfx::Rect picture = GetPageRect(page);
  const int top = std::clamp(picture.bottom(), cell.y(), cell.bottom());
  return gfx::Rect(cell.x(), top, cell.width(), cell.bottom() - top);
}

void WBViewsThumbnailWindow::PaintPageOverlay(int32_t page,
                                              uibase::WbCanvas& canvas,
                                              const gfx::Rect& /*rect*/) {
  uibase::WbDoc* doc = GetDocument();
  const std::unique_ptr<uibase::WbNativeHandle> handle(
      canvas.GetNativeHandle());
  if (!doc || !handle || handle->kind != uibase::kPumpKindQt || !handle->object)
    return;
  QPainter* painter = static_cast<QPainter*>(handle->object);
  painter->save();
  if (page == doc->GetCurrentPageIndex()) {
    const gfx::Rect picture = GetPageRect(page);
    QPen pen(ToQColor(kThumbnailFrameColor), 2, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(QPoint(picture.x() - 2, picture.y() - 2),
                            QPoint(picture.x() + picture.width() + 1,
                                   picture.y() + picture.height() + 1)));
  }
  gfx::Rect caption = GetCaptionRect(page);
  caption.set_height(std::max(0, caption.height() - kCaptionBottomGap));
  painter->setPen(Qt::white);
  painter->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold, false));
  painter->drawText(ToQRect(caption), Qt::AlignHCenter | Qt::AlignBottom,
                    QStringLiteral("(%1)").arg(int64_t{page} + 1));
  painter->restore();
}

void WBViewsThumbnailWindow::PrepareLayout() {
  const gfx::Insets& padding = margins();
  const gfx::Insets& insets = config().pageInsets;
  int64_t width = int64_t{GetViewportSize().width()} * 3 / 4;
  width -= int64_t{padding.right()} + padding.left() + insets.right() +
           insets.left();
  if (uibase::WbDoc* doc = GetDocument())
    width = std::min<int64_t>(width, doc->GetDocPageWidth());
  // -1 would mean the pages' natural width: a viewport too narrow for any
  // picture shows empty ones instead.
  set_fixed_page_width(static_cast<int32_t>(std::max<int64_t>(0, width)));
}

void WBViewsThumbnailWindow::UpdateZoom() {
  SetZoomFactor(1.0);
}

void WBViewsThumbnailWindow::UpdatePageOffset(int32_t /*anchor*/) {
  set_page_offset_y(0);
}

int32_t WBViewsThumbnailWindow::GetPageTop(int32_t /*page*/) const {
  return margins().top();
}

void WBViewsThumbnailWindow::UpdateContentSize() {
  if (uibase::WbScrollView* view = scroll_view())
    view->SetContentSize(GetContentSize());
}

void WBViewsThumbnailWindow::mousePressEvent(QMouseEvent* event) {
  uibase::WbDoc* doc = GetDocument();
  if (!doc)
    return;
  const int32_t page = HitTestPage(ToWbPoint(event->localPos()));
  if (page >= 0 && page != doc->GetCurrentPageIndex())
    SwitchToPage(page);
  QWidget::mousePressEvent(event);
}

void WBViewsThumbnailWindow::paintEvent(QPaintEvent* event) {
  uibase::WbRenderer* renderer = painter() ? painter()->GetRenderer() : nullptr;
  if (!renderer)
    return;
  QPainter qpainter(this);
  uibase::WbCanvas canvas(std::make_unique<uibase::WbNativeHandle>(
      uibase::WbNativeHandle{&qpainter, uibase::kPumpKindQt}));
  const QRect area = event->rect();
  renderer->Render(canvas,
                   gfx::Rect(area.x(), area.y(), area.width(), area.height()));
}

void WBViewsThumbnailWindow::hideEvent(QHideEvent* event) {
  for (size_t i = 0; i < uibase::WbWindow::layout().pages.size(); ++i) {
    if (PageEntry* entry = EntryAt(static_cast<int32_t>(i)))
      entry->DropImage();
  }
  QWidget::hideEvent(event);
}

void WBViewsThumbnailWindow::SwitchToPage(int32_t page) {
  uibase::WbDoc* doc = GetDocument();
  if (!doc)
    return;
  // In play mode the page's step count is its play position: a page with
  // none cannot be played.
  if (doc->IsDocPlaying())
    doc->PlayPageFromStart(page);
  else
    doc->SwitchPage(page, true);
}

void WBViewsThumbnailWindow::RepaintPicture(int32_t page) {
  const std::vector<int32_t>& visible = visible_pages();
  if (!painter() ||
      std::find(visible.begin(), visible.end(), page) == visible.end())
    return;
  gfx::Rect picture = GetPageRect(page);
  picture.Inset(gfx::Insets(-kThumbnailFrameReach));
  painter()->RepaintRect(picture);
}

}  // namespace wb
