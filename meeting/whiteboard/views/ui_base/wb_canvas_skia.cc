/*
 * Draws with a QPainter straight into the pixels of an image pump, through a QImage that views
 * them without a copy. Shapes go through FillThenOutline, which turns the paint state into a brush
 * pass and a pen pass; images and buffers share DrawPixels, and rectangle fills share FillIntRect.
 * The painter is missing when the image cannot be wrapped, and drawing calls then do nothing.
 * Drawing calls set the pen, brush, mode and hints they depend on, so none relies on what the
 * previous one left behind; the transform, the clip and the save depth do carry over.
 */
#include "meeting/whiteboard/views/ui_base/wb_canvas_skia.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_path_skia.h"

namespace wb {
namespace uibase {
namespace {

// Wider pens only cost stroking time without drawing anything new on a page.
constexpr float kMaxPenWidth = 65536.0f;

// Modes 0 to 23 share Qt's numbering; the raster operations draw as
// source-over here.
QPainter::CompositionMode CompositionFor(int mode) {
  // The range test keeps the cast within the blend modes. Qt's raster operations start at 24, so
  // 37 falls through to source-over, and so does -1.
  if (mode >= 0 && mode <= 23)
    return static_cast<QPainter::CompositionMode>(mode);
  return QPainter::CompositionMode_SourceOver;
}

// The codes equal Qt's own enum values, but the switch sends unknown ones to a flat cap instead of
// casting them. Flat is also the choice for an absent cap, where QPen by itself would use a square
// one.
Qt::PenCapStyle CapFor(const WbPen& pen) {
  if (!pen.cap)
    return Qt::FlatCap;
  switch (*pen.cap) {
    case 32:
      return Qt::RoundCap;
    case 16:
      return Qt::SquareCap;
    default:
      return Qt::FlatCap;
  }
}

// An absent or unknown join becomes a miter; QPen's own default would be a bevel.
Qt::PenJoinStyle JoinFor(const WbPen& pen) {
  if (!pen.join)
    return Qt::MiterJoin;
  switch (*pen.join) {
    case 64:
      return Qt::BevelJoin;
    case 128:
      return Qt::RoundJoin;
    default:
      return Qt::MiterJoin;
  }
}

QColor ToQColor(WbColor color) {
  // fromRgba keeps the alpha byte, which QColor's plain constructor from a QRgb would replace with
  // opaque.
  return QColor::fromRgba(color.argb());
}

void ApplyCommon(QPainter& painter, const WbPaintState& state) {
  painter.setCompositionMode(state.composition_mode()
                                 ? CompositionFor(*state.composition_mode())
                                 : QPainter::CompositionMode_SourceOver);
  // The presence of a hint turns smoothing on, whatever value it holds. Both hints are written in
  // either case, so smoothing from an earlier call does not linger.
  const bool antialias = state.render_hint().has_value();
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.setRenderHint(QPainter::TextAntialiasing, antialias);
}

// HasFill must come first: the brush is dereferenced on the strength of its answer.
std::optional<QBrush> FillBrush(const WbPaintState& state) {
  if (!HasFill(state))
    return std::nullopt;
  // Patterns fill solid on this back end.
  return QBrush(ToQColor(state.brush()->ColorOrDefault()), Qt::SolidPattern);
}

// Builds the pen for outlines and lines, or nothing when the state has no outline. A width above
// zero scales with the transform; width 0 is Qt's cosmetic pen, one pixel wide at any scale.
std::optional<QPen> StrokePen(const WbPaintState& state) {
  if (!HasOutline(state))
    return std::nullopt;
  const WbPen& pen = *state.pen();
  // NaN and negative widths draw a hairline, as width 0 does.
  const float width = pen.width > 0 ? std::min(pen.width, kMaxPenWidth) : 0;
  // Dash styles draw solid on this back end.
  QPen qpen(QBrush(ToQColor(pen.DrawingColor())), width, Qt::SolidLine,
            CapFor(pen), JoinFor(pen));
  // Counted in pen widths: with a pen of 3, a miter tip may reach 12 units from the join. Qt's
  // default limit is 2, which would cut sharp corners earlier.
  qpen.setMiterLimit(4);
  return qpen;
}

// QRect keeps its right edge as x + width - 1, which overflows for an
// empty rectangle at the lowest x: empty rectangles become Qt's empty one.
// (gfx::Rect keeps x + width inside the int range.)
QRect ToQRectOrEmpty(const gfx::Rect& rect) {
  if (rect.IsEmpty())
    return QRect();
  return QRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. Values outside the int range are
// clamped.
int RoundEdge(double value) {
  return gfx::ClampToInt(std::floor(value + 0.5));
}

// Rounds the edges rather than the size, so rectangles that touch before rounding still touch
// after it. With x 0.4 and width 1.2 the edges are 0 and 2, and a neighbour starting at 1.6 starts
// at 2 as well. The far edges are added in double to avoid float rounding.
QRect RoundedEdges(const gfx::RectF& rect) {
  const int left = RoundEdge(rect.x());
  const int top = RoundEdge(rect.y());
  const int right = RoundEdge(static_cast<double>(rect.x()) + rect.width());
  const int bottom = RoundEdge(static_cast<double>(rect.y()) + rect.height());
  // Subtracted in 64 bits, because clamped edges at opposite ends of the int range differ by more
  // than an int holds. A negative size becomes 0 and thus an empty rectangle.
  const int64_t width = std::max<int64_t>(0, int64_t{right} - left);
  const int64_t height = std::max<int64_t>(0, int64_t{bottom} - top);
  return ToQRectOrEmpty(
      gfx::Rect(left, top, gfx::ClampToInt(width), gfx::ClampToInt(height)));
}

QRectF ToQRectF(const gfx::RectF& r) {
  return QRectF(r.x(), r.y(), r.width(), r.height());
}

QRectF ToQRectF(const gfx::Rect& r) {
  return QRectF(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

WbCanvasSkia::WbCanvasSkia() = default;

WbCanvasSkia::WbCanvasSkia(WbImagePump& image) {
  const gfx::Size size = image.GetSize();
  uint8_t* pixels = image.GetPixels();
  const int row_bytes = image.GetRowBytes();
  // A pixel takes 4 bytes, so a width of 100 needs rows of at least 400 bytes, and 402 is refused
  // as no whole number of pixels. Dividing the row length avoids the overflow that multiplying the
  // width could cause.
  if (!pixels || size.IsEmpty() || row_bytes % 4 != 0 ||
      row_bytes / 4 < size.width())
    return;
  // The QImage borrows the pixels, so the image must outlive this canvas. Longer rows are fine, as
  // with an image that views part of a larger one.
  target_ =
      std::make_unique<QImage>(pixels, size.width(), size.height(), row_bytes,
                               QImage::Format_ARGB32_Premultiplied);
  painter_ = std::make_unique<QPainter>(target_.get());
  // A painter that could not begin is dropped, so that testing painter_ is enough everywhere else.
  if (!painter_->isActive())
    painter_.reset();
}

WbCanvasSkia::~WbCanvasSkia() {
  // Ended explicitly so that painting has stopped before target_ is destroyed, whatever order the
  // members are declared in.
  if (painter_)
    painter_->end();
}

WbNativeHandle* WbCanvasSkia::GetNativeHandle() {
  // The caller deletes the record but not the painter inside it, which stays owned by the canvas
  // and is null when there is none.
  return new WbNativeHandle{painter_.get(), kPumpKindSkia};
}

int WbCanvasSkia::GetKind() const {
  return kPumpKindSkia;
}

void WbCanvasSkia::Save() {
  if (!painter_)
    return;
  painter_->save();
  // Counts the saves made through this method. FillIntRect's own save and restore are balanced
  // within one call and need no counting.
  ++save_depth_;
}

void WbCanvasSkia::Restore() {
  // A restore without its save changes nothing.
  if (!painter_ || save_depth_ == 0)
    return;
  painter_->restore();
  --save_depth_;
}

void WbCanvasSkia::Translate(const gfx::PointF& offset) {
  if (painter_)
    painter_->translate(offset.x(), offset.y());
}

void SetPainterDeviceClip(QPainter& painter, const gfx::Rect* rect) {
  if (!rect) {
    painter.setClipping(false);
    return;
  }
  // The clip is taken in the coordinates of the moment: the target's own.
  const QTransform transform = painter.worldTransform();
  // Without this reset, a painter translated by 100 would put a clip at x 10 on pixel 110. The
  // transform is put back right after the clip is set.
  painter.resetTransform();
  // Replaces the former clip instead of intersecting with it, and switches clipping on.
  painter.setClipRect(
      QRect(rect->x(), rect->y(), rect->width(), rect->height()));
  painter.setWorldTransform(transform);
}

void WbCanvasSkia::SetDeviceClip(const gfx::Rect* rect) {
  if (painter_)
    SetPainterDeviceClip(*painter_, rect);
}

void WbCanvasSkia::Scale(float sx, float sy) {
  if (painter_)
    painter_->scale(sx, sy);
}

template <typename Draw>
void WbCanvasSkia::FillThenOutline(const WbPaintState& state, Draw draw) {
  if (!painter_)
    return;
  ApplyCommon(*painter_, state);
  const std::optional<QBrush> brush = FillBrush(state);
  const std::optional<QPen> pen = StrokePen(state);
  // The fill pass has no pen, so Qt adds no outline of its own, and the outline pass below lands
  // on top of the fill. The bool tells the callback which pass is running, for shapes whose two
  // passes differ.
  if (brush) {
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(*brush);
    draw(*painter_, true);
  }
  // With no fill the pen is used whenever there is one; after a fill, NeedsStroke decides whether
  // a second pass is worth making.
  if (pen && (!brush || NeedsStroke(state))) {
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(*pen);
    draw(*painter_, false);
  }
}

void WbCanvasSkia::DrawRect(const gfx::Rect& rect, const WbPaintState& state) {
  const QRectF r = ToQRectF(rect);
  FillThenOutline(state, [&](QPainter& p, bool) { p.drawRect(r); });
}

void WbCanvasSkia::DrawRoundRect(const gfx::Rect& rect,
                                 const WbPaintState& state) {
  const QRectF r = ToQRectF(rect);
  FillThenOutline(state, [&](QPainter& p, bool) {
    p.drawRoundedRect(r, 25.0, 25.0, Qt::AbsoluteSize);
  });
}

void WbCanvasSkia::DrawEllipse(const gfx::RectF& rect,
                               const WbPaintState& state) {
  const QRectF r = ToQRectF(rect);
  FillThenOutline(state, [&](QPainter& p, bool) { p.drawEllipse(r); });
}

void WbCanvasSkia::DrawEllipse(const gfx::Rect& rect,
                               const WbPaintState& state) {
  DrawEllipse(gfx::RectF(rect), state);
}

void WbCanvasSkia::DrawLine(const gfx::PointF& from,
                            const gfx::PointF& to,
                            const WbPaintState& state) {
  if (!painter_)
    return;
  // Resolved before the painter is touched, so a state without an outline costs nothing. The brush
  // plays no part in a line.
  const std::optional<QPen> pen = StrokePen(state);
  if (!pen)
    return;
  ApplyCommon(*painter_, state);
  painter_->setBrush(Qt::NoBrush);
  painter_->setPen(*pen);
  painter_->drawLine(QPointF(from.x(), from.y()), QPointF(to.x(), to.y()));
}

void WbCanvasSkia::DrawLine(const gfx::Point& from,
                            const gfx::Point& to,
                            const WbPaintState& state) {
  DrawLine(gfx::PointF(from), gfx::PointF(to), state);
}

void WbCanvasSkia::DrawPolygon(const gfx::Point* points,
                               int count,
                               int fill_rule,
                               const WbPaintState& state) {
  if (!points || count <= 0)
    return;
  // Goes through floats, so coordinates beyond 16777216 in size may be rounded.
  std::vector<gfx::PointF> floats;
  floats.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    floats.emplace_back(points[i]);
  DrawPolygon(floats.data(), count, fill_rule, state);
}

void WbCanvasSkia::DrawPolygon(const gfx::PointF* points,
                               int count,
                               int fill_rule,
                               const WbPaintState& state) {
  if (!points || count <= 0 || !painter_)
    return;
  QPolygonF polygon;
  polygon.reserve(count);
  for (int i = 0; i < count; ++i)
    polygon.append(QPointF(points[i].x(), points[i].y()));
  QPainterPath path;
  path.setFillRule(fill_rule == kFillRuleWinding ? Qt::WindingFill
                                                 : Qt::OddEvenFill);
  path.addPolygon(polygon);
  // Joins the last point to the first, so the outline pass draws that edge too. The fill would be
  // closed without it.
  path.closeSubpath();
  FillThenOutline(state, [&](QPainter& p, bool) { p.drawPath(path); });
}

void WbCanvasSkia::DrawArc(const gfx::RectF& bounds,
                           int start,
                           int span,
                           const WbPaintState& state) {
  const QRectF r = ToQRectF(bounds);
  // Qt counts sixteenths of a degree; a sweep beyond a turn is the whole
  // oval.
  const int qt_start = (start % 360) * 16;
  // Reducing start and clamping span first also keeps the multiplication in range: a start of 450
  // becomes 90, or 1440 in Qt's units, and a span of 400 becomes 360, or 5760.
  const int qt_span = std::clamp(span, -360, 360) * 16;
  FillThenOutline(state, [&](QPainter& p, bool filling) {
    // The fill covers the area between the arc and the straight line joining its ends, not a pie
    // slice; the outline follows the curve alone.
    if (filling)
      p.drawChord(r, qt_start, qt_span);
    else
      p.drawArc(r, qt_start, qt_span);
  });
}

void WbCanvasSkia::DrawText(const gfx::RectF& box,
                            int flags,
                            const char16_t* text,
                            int length,
                            gfx::RectF* /*bounding_box*/,
                            const WbPaintState& state) {
  // The text's colour comes from the pen, so a state without an outline draws no text.
  if (!painter_ || !text || length <= 0 || !state.font() || !HasOutline(state))
    return;
  const std::optional<QFont> font = SkiaQFont(*state.font());
  if (!font)
    return;
  const QString string(reinterpret_cast<const QChar*>(text), length);
  const QFontMetricsF metrics(*font);
  // Negative above the baseline, positive below it.
  const double ascent = -metrics.ascent();
  const double descent = metrics.descent();
  const double width = metrics.horizontalAdvance(string);
  double x = box.x();
  // For a box at x 10, 100 wide, and text 40 wide, centring gives x 40 and right alignment 70.
  // Centring wins if both bits are set, and neither bit means left. Text wider than the box sticks
  // out; it is not wrapped.
  if (flags & kAlignHCenter)
    x = box.x() + box.width() / 2.0 - width / 2.0;
  else if (flags & kAlignRight)
    x = static_cast<double>(box.x()) + box.width() - width;
  const double bottom_baseline =
      static_cast<double>(box.y()) + box.height() - descent;
  double baseline = box.y() - ascent;
  // With ascent 16 and descent 4, a box at y 0 of height 40 puts the baseline at 28 when centred,
  // 36 at the bottom and 16 at the top. In a box 10 high, centring would give 13, so the minimum
  // picks 6 and keeps the descenders inside.
  if (flags & kAlignVCenter) {
    baseline =
        std::min(bottom_baseline, box.y() + box.height() / 2.0 - 0.5 * ascent);
  } else if (flags & kAlignBottom) {
    baseline = bottom_baseline;
  }
  ApplyCommon(*painter_, state);
  painter_->setFont(*font);
  painter_->setBrush(Qt::NoBrush);
  // Just the colour is taken over; the pen's width, cap and join have no bearing on text.
  painter_->setPen(QPen(ToQColor(state.pen()->DrawingColor())));
  painter_->drawText(QPointF(x, baseline), string);
}

void WbCanvasSkia::DrawPath(const WbPathPump& path, const WbPaintState& state) {
  if (!painter_ || path.GetKind() != kPumpKindSkia)
    return;
  const auto* skia = dynamic_cast<const WbPathSkia*>(&path);
  if (!skia)
    return;
  ApplyCommon(*painter_, state);
  // A state with a fill paints the inside of the path and draws no outline; the pen is tried when
  // there is no fill.
  if (const std::optional<QBrush> brush = FillBrush(state)) {
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(*brush);
  } else if (const std::optional<QPen> pen = StrokePen(state)) {
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(*pen);
  } else {
    return;
  }
  painter_->drawPath(skia->path());
}

void WbCanvasSkia::DrawPixels(const QRectF& destination,
                              const uint8_t* pixels,
                              int width,
                              int height,
                              int row_bytes,
                              const QRectF& source) {
  // The same row rules as in the constructor, applied to the source pixels, which must stay valid
  // until the call returns.
  if (!painter_ || !pixels || width <= 0 || height <= 0 || row_bytes % 4 != 0 ||
      row_bytes / 4 < width)
    return;
  // A view on the pixels for this call only; nothing is copied.
  const QImage image(pixels, width, height, row_bytes,
                     QImage::Format_ARGB32_Premultiplied);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  // Scaling picks the nearest pixel instead of blending neighbours.
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->drawImage(destination, image, source);
}

void WbCanvasSkia::DrawImage(const gfx::Rect& destination,
                             const WbImagePump& image,
                             const gfx::Rect& source) {
  const gfx::Size size = image.GetSize();
  DrawPixels(ToQRectF(destination), image.GetConstPixels(), size.width(),
             size.height(), image.GetRowBytes(), ToQRectF(source));
}

void WbCanvasSkia::DrawImage(const gfx::Rect& destination,
                             const WbImagePump& image) {
  const gfx::Size size = image.GetSize();
  DrawImage(destination, image, gfx::Rect(size.width(), size.height()));
}

void WbCanvasSkia::DrawImageBuffer(const gfx::Rect& destination,
                                   const base::ImageBuffer& buffer,
                                   const gfx::Rect& source) {
  DrawPixels(ToQRectF(destination),
             reinterpret_cast<const uint8_t*>(buffer.pixels()), buffer.width(),
             buffer.height(), buffer.stride(), ToQRectF(source));
}

void WbCanvasSkia::FillIntRect(const QRect& rect,
                               WbColor color,
                               int composition_mode) {
  if (!painter_ || rect.isEmpty())
    return;
  // Brackets the change of mode and hint, so neither outlives the fill.
  painter_->save();
  painter_->setCompositionMode(composition_mode == -1
                                   ? QPainter::CompositionMode_SourceOver
                                   : CompositionFor(composition_mode));
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->fillRect(rect, ToQColor(color));
  painter_->restore();
}

void WbCanvasSkia::FillRect(const gfx::Rect& rect,
                            WbColor color,
                            int composition_mode) {
  FillIntRect(ToQRectOrEmpty(rect), color, composition_mode);
}

void WbCanvasSkia::FillRect(const gfx::RectF& rect,
                            WbColor color,
                            int composition_mode) {
  // Without anti-aliasing the clip snaps each edge to the nearest pixel.
  FillIntRect(RoundedEdges(rect), color, composition_mode);
}

void WbCanvasSkia::FillRect(const gfx::Rect& rect, const WbBrush& brush) {
  // The colour alone is passed on, so patterned brushes come out solid here too.
  FillRect(rect, brush.ColorOrDefault(), kCompositionSourceOver);
}

void WbCanvasSkia::FillRect(const gfx::RectF& rect, const WbBrush& brush) {
  FillRect(rect, brush.ColorOrDefault(), kCompositionSourceOver);
}

}  // namespace uibase
}  // namespace wb
