/*
 * Forwards drawing calls to the one pump that the constructor obtains from the registered factory.
 * The convenience overloads convert their arguments (loose numbers, vectors, strings, named
 * colours) and end in an overload that tests the pump and calls it, so the null test sits in one
 * place per operation. Nothing is stored here besides the pump: transform, clip and pixels belong
 * to the back end. Paths and images carry pumps of their own, and a call with one that has none is
 * dropped.
 */
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"

#include <algorithm>
#include <cstdint>

#include "core/jbase/image_buffer.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

// Yields null when there is no factory or the image has no pump of its own. The canvas built on
// that null stays usable, and its calls do nothing.
std::unique_ptr<WbCanvasPump> CanvasOnImage(WbImage& image) {
  WbCanvasPumpFactory* factory = GetCanvasPumpFactory();
  if (!factory || !image.pump())
    return nullptr;
  return factory->CreateCanvasOnImage(*image.pump());
}

// Takes over the handle in either case: with a factory it is passed on, without one the record is
// freed when this function returns.
std::unique_ptr<WbCanvasPump> CanvasOnHandle(
    std::unique_ptr<WbNativeHandle> handle) {
  WbCanvasPumpFactory* factory = GetCanvasPumpFactory();
  return factory ? factory->CreateCanvas(std::move(handle)) : nullptr;
}

}  // namespace

// The factory is looked up here, once. Registering one later does not bring an existing canvas to
// life, because pump_ is not assigned again.
WbCanvas::WbCanvas(WbImage& image) : pump_(CanvasOnImage(image)) {}

WbCanvas::WbCanvas(std::unique_ptr<WbNativeHandle> handle)
    : pump_(CanvasOnHandle(std::move(handle))) {}

WbCanvas::~WbCanvas() = default;

// A non-null result is a new record that the caller has to delete, so calling this just to test
// for a pump leaks; pump() serves for that.
WbNativeHandle* WbCanvas::GetNativeHandle() {
  return pump_ ? pump_->GetNativeHandle() : nullptr;
}

int WbCanvas::GetKind() const {
  return pump_ ? pump_->GetKind() : 0;
}

void WbCanvas::Save() {
  if (pump_)
    pump_->Save();
}

void WbCanvas::Restore() {
  if (pump_)
    pump_->Restore();
}

void WbCanvas::Translate(const gfx::PointF& offset) {
  if (pump_)
    pump_->Translate(offset);
}

// Goes through the point overload, which holds the pump test.
void WbCanvas::Translate(float dx, float dy) {
  Translate(gfx::PointF(dx, dy));
}

void WbCanvas::Scale(float sx, float sy) {
  if (pump_)
    pump_->Scale(sx, sy);
}

// A null rect is passed on as it is, since it carries the meaning of lifting the clip.
void WbCanvas::SetDeviceClip(const gfx::Rect* rect) {
  if (pump_)
    pump_->SetDeviceClip(rect);
}

void WbCanvas::DrawRect(const gfx::Rect& rect, const WbPaintState& state) {
  if (pump_)
    pump_->DrawRect(rect, state);
}

void WbCanvas::DrawRect(int x,
                        int y,
                        int width,
                        int height,
                        const WbPaintState& state) {
  DrawRect(gfx::Rect(x, y, width, height), state);
}

void WbCanvas::DrawRoundRect(const gfx::Rect& rect, const WbPaintState& state) {
  if (pump_)
    pump_->DrawRoundRect(rect, state);
}

void WbCanvas::DrawEllipse(const gfx::RectF& rect, const WbPaintState& state) {
  if (pump_)
    pump_->DrawEllipse(rect, state);
}

// Kept apart from the RectF overload so that the back end receives the integers and decides itself
// how to convert them.
void WbCanvas::DrawEllipse(const gfx::Rect& rect, const WbPaintState& state) {
  if (pump_)
    pump_->DrawEllipse(rect, state);
}

void WbCanvas::DrawEllipse(int x,
                           int y,
                           int width,
                           int height,
                           const WbPaintState& state) {
  DrawEllipse(gfx::Rect(x, y, width, height), state);
}

// Turns centre and radii into the bounding box: centre (10, 10) with rx 4 and ry 2 becomes x 6, y
// 8, width 8, height 4.
void WbCanvas::DrawEllipse(const gfx::PointF& centre,
                           float rx,
                           float ry,
                           const WbPaintState& state) {
  DrawEllipse(gfx::RectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry),
              state);
}

// The point (10, 20) gives the box x 7, y 17, 6 wide and 6 high. The subtraction saturates, so a
// point at the lowest int keeps that coordinate instead of wrapping round to a large positive one.
void WbCanvas::DrawPointMarker(const gfx::Point& p, const WbPaintState& state) {
  DrawEllipse(
      gfx::Rect(gfx::SaturatedSub(p.x(), 3), gfx::SaturatedSub(p.y(), 3), 6, 6),
      state);
}

void WbCanvas::DrawLine(const gfx::Point& from,
                        const gfx::Point& to,
                        const WbPaintState& state) {
  if (pump_)
    pump_->DrawLine(from, to, state);
}

// Four ints choose this overload and four floats the one further down; a mix of the two is
// ambiguous and does not compile.
void WbCanvas::DrawLine(int x1,
                        int y1,
                        int x2,
                        int y2,
                        const WbPaintState& state) {
  DrawLine(gfx::Point(x1, y1), gfx::Point(x2, y2), state);
}

void WbCanvas::DrawLine(const gfx::PointF& from,
                        const gfx::PointF& to,
                        const WbPaintState& state) {
  if (pump_)
    pump_->DrawLine(from, to, state);
}

void WbCanvas::DrawLine(float x1,
                        float y1,
                        float x2,
                        float y2,
                        const WbPaintState& state) {
  DrawLine(gfx::PointF(x1, y1), gfx::PointF(x2, y2), state);
}

// The pointer and count go through unchecked; refusing null or a count of zero is left to the
// pump.
void WbCanvas::DrawPolygon(const gfx::PointF* points,
                           int count,
                           int fill_rule,
                           const WbPaintState& state) {
  if (pump_)
    pump_->DrawPolygon(points, count, fill_rule, state);
}

void WbCanvas::DrawPolygon(const std::vector<gfx::PointF>& points,
                           int fill_rule,
                           const WbPaintState& state) {
  // The size is capped before the cast, so a huge vector loses its tail rather than turning into a
  // negative count. An empty vector arrives as count 0.
  DrawPolygon(points.data(),
              static_cast<int>(std::min<size_t>(points.size(), INT32_MAX)),
              fill_rule, state);
}

void WbCanvas::DrawPolygon(const gfx::Point* points,
                           int count,
                           const WbPaintState& state) {
  // The integer overloads take no rule from the caller, whereas the pump's integer version needs
  // one, so it is fixed here.
  if (pump_)
    pump_->DrawPolygon(points, count, kFillRuleOddEven, state);
}

void WbCanvas::DrawPolygon(const std::vector<gfx::Point>& points,
                           const WbPaintState& state) {
  DrawPolygon(points.data(),
              static_cast<int>(std::min<size_t>(points.size(), INT32_MAX)),
              state);
}

void WbCanvas::DrawArc(const gfx::RectF& rect,
                       int start,
                       int span,
                       const WbPaintState& state) {
  if (pump_)
    pump_->DrawArc(rect, start, span, state);
}

void WbCanvas::DrawArc(float x,
                       float y,
                       float width,
                       float height,
                       int start,
                       int span,
                       const WbPaintState& state) {
  DrawArc(gfx::RectF(x, y, width, height), start, span, state);
}

// There is no integer arc in the pump, so the box is widened to floats first.
void WbCanvas::DrawArc(const gfx::Rect& rect,
                       int start,
                       int span,
                       const WbPaintState& state) {
  DrawArc(gfx::RectF(rect), start, span, state);
}

// Both the flagged and the plain overloads end here. bounds may be null, and a back end that does
// not measure leaves it unwritten, so callers should initialise it themselves.
void WbCanvas::DrawText(const gfx::RectF& box,
                        int flags,
                        const char16_t* text,
                        int length,
                        gfx::RectF* bounds,
                        const WbPaintState& state) {
  if (pump_)
    pump_->DrawText(box, flags, text, length, bounds, state);
}

void WbCanvas::DrawText(const gfx::RectF& box,
                        int flags,
                        const base::string16& text,
                        gfx::RectF* bounds,
                        const WbPaintState& state) {
  // The length is passed explicitly and capped at the int range, so embedded zero characters do
  // not end the text.
  DrawText(box, flags, text.data(),
           static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)), bounds,
           state);
}

void WbCanvas::DrawText(const gfx::Rect& box,
                        int flags,
                        const base::string16& text,
                        const WbPaintState& state) {
  DrawText(gfx::RectF(box), flags, text, nullptr, state);
}

void WbCanvas::DrawText(const gfx::Rect& box,
                        const char16_t* text,
                        int length,
                        const WbPaintState& state) {
  DrawText(gfx::RectF(box), kAlignLeft | kAlignVCenter, text, length, nullptr,
           state);
}

// Needs two pumps, the canvas's and the path's. Whether their kinds match is for the canvas pump
// to judge.
void WbCanvas::DrawPath(const WbPath& path, const WbPaintState& state) {
  if (pump_ && path.pump())
    pump_->DrawPath(*path.pump(), state);
}

void WbCanvas::DrawImage(const gfx::Rect& destination, const WbImage& image) {
  if (pump_ && image.pump())
    pump_->DrawImage(destination, *image.pump());
}

void WbCanvas::DrawImage(const gfx::Rect& destination,
                         const WbImage& image,
                         const gfx::Rect& source) {
  if (pump_ && image.pump())
    pump_->DrawImage(destination, *image.pump(), source);
}

// Uses the whole buffer as the source; the pump test happens in the overload below.
void WbCanvas::DrawImageBuffer(const gfx::Rect& destination,
                               const base::ImageBuffer& buffer) {
  DrawImageBuffer(destination, buffer,
                  gfx::Rect(buffer.width(), buffer.height()));
}

void WbCanvas::DrawImageBuffer(const gfx::Rect& destination,
                               const base::ImageBuffer& buffer,
                               const gfx::Rect& source) {
  if (pump_)
    pump_->DrawImageBuffer(destination, buffer, source);
}

// The mode travels unchanged, -1 included; the back end translates it.
void WbCanvas::FillRect(const gfx::Rect& rect, WbColor color, int mode) {
  if (pump_)
    pump_->FillRect(rect, color, mode);
}

void WbCanvas::FillRect(const gfx::RectF& rect, WbColor color, int mode) {
  if (pump_)
    pump_->FillRect(rect, color, mode);
}

void WbCanvas::FillRect(int x,
                        int y,
                        int width,
                        int height,
                        WbColor color,
                        int mode) {
  FillRect(gfx::Rect(x, y, width, height), color, mode);
}

// With three arguments the int is a named colour, while in the two-argument FillRect(rect, int)
// below it is a brush style. Dropping the mode from a call therefore still compiles but changes
// what the number means.
void WbCanvas::FillRect(const gfx::Rect& rect, int named_color, int mode) {
  FillRect(rect, WbColor::Named(named_color), mode);
}

void WbCanvas::FillRect(const gfx::Rect& rect, const WbBrush& brush) {
  if (pump_)
    pump_->FillRect(rect, brush);
}

void WbCanvas::FillRect(const gfx::RectF& rect, const WbBrush& brush) {
  if (pump_)
    pump_->FillRect(rect, brush);
}

void WbCanvas::FillRect(int x,
                        int y,
                        int width,
                        int height,
                        const WbBrush& brush) {
  FillRect(gfx::Rect(x, y, width, height), brush);
}

// WbBrush's constructor from int is explicit, hence the spelled-out conversion. The colour stays
// absent and reads as 0.
void WbCanvas::FillRect(const gfx::Rect& rect, int brush_style) {
  FillRect(rect, WbBrush(brush_style));
}

// The effect rests entirely on the composition mode, so a back end without that mode simply paints
// the colour.
void WbCanvas::InvertRect(const gfx::Rect& rect) {
  FillRect(rect, WbColor::Named(2), kCompositionInvertDestination);
}

}  // namespace uibase
}  // namespace wb
