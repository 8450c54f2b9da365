/*
 * Draws shapes, text, paths and images through a QPainter that is either borrowed or made here
 * over a device. Shape, path and text calls first bring the painter to the paint state they are
 * given; applied_ remembers that state, so equal states in a row cost no painter changes. Image
 * calls all end in DrawQImage, with a Qt image used directly and other pixels wrapped first.
 * Without a usable painter the drawing calls do nothing.
 */
#include "meeting/whiteboard/views/qt/qpainter_wrapper.h"

#include <QLineF>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cmath>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/qpainter_path_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_image_buffer_source.h"
#include "meeting/whiteboard/views/ui_base/wb_path_pump.h"

namespace wb {

namespace {

// Bounding boxes thinner than this are reported as lines.
constexpr double kThinBox = 1.0 / (1 << 20);

Qt::FillRule ToFillRule(int fill_rule) {
  return fill_rule == uibase::kFillRuleWinding ? Qt::WindingFill
                                               : Qt::OddEvenFill;
}

// Whole turns do not change an arc; Qt's sixteenths of a degree must not
// overflow.
int ArcStart(int degrees) {
  // The remainder keeps its sign: 370 gives 10 * 16 = 160 and -370 gives -160.
  return (degrees % 360) * 16;
}

// Clamped rather than reduced, since a remainder would turn the full circle of 360 into 0; 720
// gives 360 * 16 = 5760.
int ArcSpan(int degrees) {
  return std::clamp(degrees, -360, 360) * 16;
}

// Null tells the caller to wrap the pixels instead. The handle is freed on return, but the QImage
// belongs to the pump and is good as long as the pump keeps it.
const QImage* NativeQImage(const uibase::WbImagePump& image) {
  if (image.GetKind() != uibase::kPumpKindQt)
    return nullptr;
  std::unique_ptr<uibase::WbNativeHandle> handle(image.GetNativeHandle());
  if (!handle || handle->kind != uibase::kPumpKindQt)
    return nullptr;
  return static_cast<const QImage*>(handle->object);
}

QRect Shifted(const QRect& rect, const gfx::Point& by) {
  return rect.translated(by.x(), by.y());
}

}  // namespace

// The borrowed painter must stay active while this object draws: whether it is active is tested
// here and not again.
QPainterWrapper::QPainterWrapper(QPainter* painter) : painter_(painter) {
  if (painter_ && !painter_->isActive())
    painter_ = nullptr;
  if (painter_) {
    // These are the baseline for ApplyPaintState: a state without a font goes back to this font,
    // and a state's hints are added to these.
    initial_font_ = painter_->font();
    initial_hints_ = painter_->renderHints();
  }
}

QPainterWrapper::QPainterWrapper(QPaintDevice* device, bool owns_device)
    : device_(device), owns_device_(owns_device) {
  if (!device_)
    return;
  owned_painter_ = std::make_unique<QPainter>();
  // A null image (0 x 0) cannot be painted on.
  if (device_->width() > 0 && device_->height() > 0 &&
      owned_painter_->begin(device_)) {
    // Set after begin() has succeeded, so a device that cannot be painted on is not drawn to.
    painter_ = owned_painter_.get();
    initial_font_ = painter_->font();
    initial_hints_ = painter_->renderHints();
  }
}

QPainterWrapper::~QPainterWrapper() {
  // The painter has to end before its device is deleted; left to member destruction it would end
  // after the delete below.
  owned_painter_.reset();
  if (owns_device_)
    delete device_;
}

// Each call allocates a handle that nothing here keeps or frees; its object is null when there is
// no usable painter.
uibase::WbNativeHandle* QPainterWrapper::GetNativeHandle() {
  return new uibase::WbNativeHandle{painter_, uibase::kPumpKindQt};
}

int QPainterWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

void QPainterWrapper::Save() {
  if (!painter_)
    return;
  painter_->save();
  // Forgetting the state makes the first draw after the save apply its own in full.
  applied_.reset();
}

void QPainterWrapper::Restore() {
  if (!painter_)
    return;
  painter_->restore();
  // The painter's pen and brush are again those of the matching save, not
  // the ones applied last.
  applied_.reset();
}

// Translation and scale belong to the painter's transform and not to the paint state, so applied_
// stays valid.
void QPainterWrapper::Translate(const gfx::PointF& offset) {
  if (painter_)
    painter_->translate(QPointF(offset.x(), offset.y()));
}

void QPainterWrapper::Scale(float sx, float sy) {
  if (painter_)
    painter_->scale(sx, sy);
}

void QPainterWrapper::SetDeviceClip(const gfx::Rect* rect) {
  if (painter_)
    uibase::SetPainterDeviceClip(*painter_, rect);
}

void QPainterWrapper::ApplyCompositionMode(int mode) {
  painter_->setCompositionMode(
      static_cast<QPainter::CompositionMode>(ToQtCompositionMode(mode)));
}

// Needs a non-null painter_, which the callers check. The state is applied whole: a missing pen or
// brush means none, and a missing mode means source-over, so nothing carries over from the draw
// before.
void QPainterWrapper::ApplyPaintState(const uibase::WbPaintState& state) {
  if (applied_ && uibase::PaintStatesEqual(*applied_, state))
    return;
  applied_ = state;
  ApplyCompositionMode(
      state.composition_mode().value_or(uibase::kCompositionSourceOver));
  // A state can add hints but cannot turn off those the painter came with.
  const QPainter::RenderHints hints =
      initial_hints_ | ToQtRenderHints(state.render_hint().value_or(0));
  const QPainter::RenderHints current = painter_->renderHints();
  if (current != hints) {
    // Hints left on by an earlier state go off first. With A initial, A and B current and A and C
    // wanted, this clears B and the next call sets A and C.
    painter_->setRenderHints(current & ~hints, false);
    painter_->setRenderHints(hints, true);
  }
  painter_->setPen(state.pen() ? ToQPen(*state.pen()) : QPen(Qt::NoPen));
  painter_->setBrush(state.brush() ? ToQBrush(*state.brush())
                                   : QBrush(Qt::NoBrush));
  painter_->setFont(state.font() ? ToQFont(state.font()->desc())
                                 : initial_font_);
}

void QPainterWrapper::DrawRect(const gfx::Rect& rect,
                               const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  const QRect qrect = ToQRect(rect);
  painter_->drawRects(&qrect, 1);
}

void QPainterWrapper::DrawRoundRect(const gfx::Rect& rect,
                                    const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  // The radii are percentages of half the sides: an 80 x 40 rectangle gets corners of 10 by 5.
  painter_->drawRoundedRect(ToQRect(rect), 25.0, 25.0, Qt::RelativeSize);
}

void QPainterWrapper::DrawEllipse(const gfx::RectF& rect,
                                  const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  painter_->drawEllipse(ToQRectF(rect));
}

void QPainterWrapper::DrawEllipse(const gfx::Rect& rect,
                                  const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  painter_->drawEllipse(ToQRect(rect));
}

void QPainterWrapper::DrawLine(const gfx::PointF& from,
                               const gfx::PointF& to,
                               const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  const QLineF line(from.x(), from.y(), to.x(), to.y());
  painter_->drawLines(&line, 1);
}

void QPainterWrapper::DrawLine(const gfx::Point& from,
                               const gfx::Point& to,
                               const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  const QLine line(from.x(), from.y(), to.x(), to.y());
  painter_->drawLines(&line, 1);
}

void QPainterWrapper::DrawPolygon(const gfx::Point* points,
                                  int count,
                                  int fill_rule,
                                  const uibase::WbPaintState& state) {
  // Testing the count here also keeps a negative one from sizing the polygon below.
  if (!painter_ || !points || count < 2)
    return;
  ApplyPaintState(state);
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i)
    polygon.setPoint(i, points[i].x(), points[i].y());
  // Qt joins the last point to the first, so the points need not repeat the start.
  painter_->drawPolygon(polygon, ToFillRule(fill_rule));
}

void QPainterWrapper::DrawPolygon(const gfx::PointF* points,
                                  int count,
                                  int fill_rule,
                                  const uibase::WbPaintState& state) {
  if (!painter_ || !points || count < 2)
    return;
  ApplyPaintState(state);
  QPolygonF polygon(count);
  for (int i = 0; i < count; ++i)
    polygon[i] = QPointF(points[i].x(), points[i].y());
  painter_->drawPolygon(polygon, ToFillRule(fill_rule));
}

void QPainterWrapper::DrawArc(const gfx::RectF& bounds,
                              int start,
                              int span,
                              const uibase::WbPaintState& state) {
  if (!painter_)
    return;
  ApplyPaintState(state);
  // Draws a pie: the brush fills the wedge and the pen also follows the two radii. Angles run
  // counter-clockwise from three o'clock, so start 0 with span 90 is the upper right quarter,
  // passed to Qt as 0 and 1440.
  painter_->drawPie(ToQRectF(bounds), ArcStart(start), ArcSpan(span));
}

void QPainterWrapper::DrawText(const gfx::RectF& box,
                               int flags,
                               const char16_t* text,
                               int length,
                               gfx::RectF* bounding_box,
                               const uibase::WbPaintState& state) {
  // This return comes before bounding_box is written, so the caller's value stays as it was.
  if (!painter_)
    return;
  QRectF drawn;
  // With no text the paint state is left alone and drawn stays empty, which reports a box of
  // zeros.
  if (text && length > 0) {
    ApplyPaintState(state);
    painter_->drawText(ToQRectF(box), flags,
                       QString(reinterpret_cast<const QChar*>(text), length),
                       &drawn);
  }
  if (bounding_box) {
    // Each side is tested by itself, so a box can lose its width and keep its height.
    const double width = drawn.width() > kThinBox ? drawn.width() : 0.0;
    const double height = drawn.height() > kThinBox ? drawn.height() : 0.0;
    *bounding_box =
        gfx::RectF(static_cast<float>(drawn.x()), static_cast<float>(drawn.y()),
                   static_cast<float>(width), static_cast<float>(height));
  }
}

void QPainterWrapper::DrawPath(const uibase::WbPathPump& path,
                               const uibase::WbPaintState& state) {
  if (!painter_ || path.GetKind() != uibase::kPumpKindQt)
    return;
  // The kind alone does not prove the class, so a path of another class with the Qt kind is turned
  // away here.
  const auto* qt_path = dynamic_cast<const QPainterPathWrapper*>(&path);
  if (!qt_path)
    return;
  ApplyPaintState(state);
  painter_->drawPath(qt_path->path());
}

void QPainterWrapper::DrawQImage(const QRect& destination,
                                 const QImage& image,
                                 const QRect& source) {
  // Qt takes a source side of 0 as the rest of the image, so an empty source has to stop here to
  // draw nothing.
  if (image.isNull() || destination.isEmpty() || source.isEmpty())
    return;
  // No paint state is applied for images: the composition mode and hints are those the painter has
  // at the time.
  painter_->drawImage(destination, image, source);
}

void QPainterWrapper::DrawImage(const gfx::Rect& destination,
                                const uibase::WbImagePump& image,
                                const gfx::Rect& source) {
  if (!painter_)
    return;
  // The source is in the pump's own coordinates, and the offset moves it into the whole QImage:
  // offset (100, 50) turns a source at (10, 10) into one at (110, 60).
  if (const QImage* qimage = NativeQImage(image)) {
    DrawQImage(ToQRect(destination), *qimage,
               Shifted(ToQRect(source), image.GetOffset()));
    return;
  }
  const QImage wrapped = WrapConstPixels(image);
  DrawQImage(ToQRect(destination), wrapped, ToQRect(source));
}

void QPainterWrapper::DrawImage(const gfx::Rect& destination,
                                const uibase::WbImagePump& image) {
  if (!painter_)
    return;
  // The size comes from the pump and not from the QImage, which can be larger than the part the
  // pump stands for.
  const gfx::Size size = image.GetSize();
  if (const QImage* qimage = NativeQImage(image)) {
    const gfx::Point origin = image.GetOffset();
    DrawQImage(ToQRect(destination), *qimage,
               QRect(origin.x(), origin.y(), size.width(), size.height()));
    return;
  }
  const QImage wrapped = WrapConstPixels(image);
  DrawQImage(ToQRect(destination), wrapped, wrapped.rect());
}

void QPainterWrapper::DrawImageBuffer(const gfx::Rect& destination,
                                      const base::ImageBuffer& buffer,
                                      const gfx::Rect& source) {
  if (!painter_)
    return;
  // A buffer whose holder names a Qt image is drawn from that image, without wrapping the buffer's
  // pixels.
  const auto* cut =
      dynamic_cast<const uibase::WbImageBufferSource*>(buffer.holder());
  if (cut && cut->image && cut->image->GetKind() == uibase::kPumpKindQt) {
    gfx::Rect shifted = source;
    // Moves the source from the buffer to the pump: a cut at (5, 7) turns (0, 0) into (5, 7).
    // DrawImage then adds the pump's own offset.
    shifted.Offset(cut->x, cut->y);
    DrawImage(destination, *cut->image, shifted);
    return;
  }
  const QImage wrapped = WrapConstPixels(buffer);
  DrawQImage(ToQRect(destination), wrapped, ToQRect(source));
}

// A mode of -1 keeps whatever the painter has. Others go through ApplyPaintState so that applied_
// matches the painter; setting the mode directly would let a later draw with the remembered state
// skip its update and use the wrong mode. Pen and brush are cleared on the way, which fillRect
// does not need.
void QPainterWrapper::ApplyFillMode(int composition_mode) {
  if (composition_mode == -1)
    return;
  uibase::WbPaintState mode_only;
  mode_only.set_composition_mode(composition_mode);
  ApplyPaintState(mode_only);
}

void QPainterWrapper::FillRect(const gfx::Rect& rect,
                               uibase::WbColor color,
                               int composition_mode) {
  if (!painter_)
    return;
  ApplyFillMode(composition_mode);
  // As QRgb: the alpha byte is not used and the fill is opaque.
  painter_->fillRect(ToQRect(rect), QColor(static_cast<QRgb>(color.argb())));
}

void QPainterWrapper::FillRect(const gfx::RectF& rect,
                               uibase::WbColor color,
                               int composition_mode) {
  if (!painter_)
    return;
  ApplyFillMode(composition_mode);
  painter_->fillRect(ToQRectF(rect), QColor(static_cast<QRgb>(color.argb())));
}

// The brush goes straight to fillRect, so applied_ still holds, and the fill uses the composition
// mode already set.
void QPainterWrapper::FillRect(const gfx::Rect& rect,
                               const uibase::WbBrush& brush) {
  if (painter_)
    painter_->fillRect(ToQRect(rect), ToQBrush(brush));
}

void QPainterWrapper::FillRect(const gfx::RectF& rect,
                               const uibase::WbBrush& brush) {
  if (painter_)
    painter_->fillRect(ToQRectF(rect), ToQBrush(brush));
}

}  // namespace wb
