/*
 * Translates whiteboard drawing records into Qt values and back, and lays QImages over pixel
 * memory owned elsewhere. The records hold plain integers and optional fields, so the helpers at
 * the top map each number to a Qt enum value or a default before any cast. ToQPen builds on
 * ToQBrush and ToQColor, and the four pixel wrappers all end in Wrap or WrapConst, which check the
 * dimensions first.
 */
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <limits>

#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

// Used by ToQPen for fields the record leaves out. They are the values QPen itself starts with,
// and the same ones the helpers below fall back to for unknown numbers.
constexpr int kDefaultPenStyle = Qt::SolidLine;
constexpr int kDefaultPenCap = Qt::SquareCap;
constexpr int kDefaultPenJoin = Qt::BevelJoin;

// Wider pens only cost the stroker time; nothing on a page is that wide.
constexpr double kMaxPenWidth = 65536.0;

// Gradients and textures need data a brush record cannot carry: such
// styles, and numbers Qt does not know, fill solid.
Qt::BrushStyle BrushStyle(int style) {
  return style >= Qt::NoBrush && style <= Qt::DiagCrossPattern
             ? static_cast<Qt::BrushStyle>(style)
             : Qt::SolidPattern;
}

// A custom dash needs a pattern the record cannot carry.
Qt::PenStyle PenStyle(int style) {
  return style >= Qt::NoPen && style <= Qt::DashDotDotLine
             ? static_cast<Qt::PenStyle>(style)
             : Qt::SolidLine;
}

// Qt's cap values are separate bits (0x00, 0x10, 0x20), not a run, so each is compared by itself.
// A range check would let 0x07 through as a cap.
Qt::PenCapStyle PenCap(int cap) {
  return cap == Qt::FlatCap || cap == Qt::RoundCap
             ? static_cast<Qt::PenCapStyle>(cap)
             : Qt::SquareCap;
}

Qt::PenJoinStyle PenJoin(int join) {
  return join == Qt::MiterJoin || join == Qt::RoundJoin ||
                 join == Qt::SvgMiterJoin
             ? static_cast<Qt::PenJoinStyle>(join)
             : Qt::BevelJoin;
}

// Divides the row instead of multiplying the width, because width * 4 could overflow an int. A
// width of 100 needs 400 bytes: 400 / 4 = 100 passes, 399 / 4 = 99 does not. A negative row length
// fails too.
bool RowsHoldWidth(int width, int height, int row_bytes) {
  return width > 0 && height > 0 && row_bytes / 4 >= width;
}

// The const pointer picks QImage's read-only constructor: a write through the image first makes a
// private copy, so the source pixels stay as they are.
QImage WrapConst(const uint8_t* pixels, int width, int height, int row_bytes) {
  if (!pixels || !RowsHoldWidth(width, height, row_bytes))
    return QImage();
  return QImage(pixels, width, height, row_bytes, QImage::Format_ARGB32);
}

// Painting on this image writes straight into the caller's memory, as long as the image shares its
// data with no other QImage; otherwise Qt detaches and the writes go to a copy.
QImage Wrap(uint8_t* pixels, int width, int height, int row_bytes) {
  if (!pixels || !RowsHoldWidth(width, height, row_bytes))
    return QImage();
  return QImage(pixels, width, height, row_bytes, QImage::Format_ARGB32);
}

}  // namespace

int ToQtCompositionMode(int mode) {
  return mode >= QPainter::CompositionMode_SourceOver &&
                 mode <= QPainter::RasterOp_NotDestination
             ? mode
             : QPainter::CompositionMode_SourceOver;
}

QPainter::RenderHints ToQtRenderHints(int hints) {
  // Antialiasing 0x01 to lossless image rendering 0x40.
  constexpr int kKnown = 0x7F;
  // Unknown bits are dropped and known ones kept: 0x81 becomes 0x01.
  return QPainter::RenderHints(hints & kKnown);
}

QRect ToQRect(const gfx::Rect& rect) {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  int64_t width = rect.width();
  int64_t height = rect.height();
  // QRect's right edge is x + width - 1. With x = 10 and a width of 2147483647 the width is cut to
  // 2147483638, which puts the edge exactly at 2147483647. The sums are done in 64 bits, so a
  // negative x cannot overflow them.
  if (width > 0)
    width = std::min<int64_t>(width, kMax - rect.x() + 1);
  if (height > 0)
    height = std::min<int64_t>(height, kMax - rect.y() + 1);
  return QRect(rect.x(), rect.y(), static_cast<int>(width),
               static_cast<int>(height));
}

QRectF ToQRectF(const gfx::RectF& rect) {
  return QRectF(rect.x(), rect.y(), rect.width(), rect.height());
}

// The top byte is alpha and QColor takes it last: 0x80FF0000 gives red 255, green 0, blue 0, alpha
// 128.
QColor ToQColor(uint32_t argb) {
  return QColor(static_cast<int>((argb >> 16) & 0xFF),
                static_cast<int>((argb >> 8) & 0xFF),
                static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

QColor ToQColor(uibase::WbColor color) {
  return ToQColor(color.argb());
}

QBrush ToQBrush(const uibase::WbBrush& brush) {
  if (brush.color)
    return QBrush(ToQColor(*brush.color), BrushStyle(brush.style.value_or(0)));
  if (brush.style)
    return QBrush(BrushStyle(*brush.style));
  return QBrush();
}

// The early returns handle the sparse records, and they ignore the record's width. Any other
// record goes through the general path below, where missing fields get the defaults.
QPen ToQPen(const uibase::WbPen& pen) {
  const bool has_brush_colour = pen.brush && pen.brush->color;
  const bool has_colour = pen.color || has_brush_colour;
  const bool has_brush_style = pen.brush && pen.brush->style;
  const bool only_style =
      pen.style && !pen.cap && !pen.join && !pen.color && !pen.brush;
  if (only_style)
    return QPen(PenStyle(*pen.style));
  if (!pen.style && !pen.cap && !pen.join && !pen.color && !pen.brush)
    return QPen();
  if (!pen.style && !pen.cap && !pen.join && has_colour && !has_brush_style)
    return QPen(ToQColor(pen.DrawingColor()));

  uibase::WbBrush brush = pen.brush.value_or(uibase::WbBrush());
  // The pen's own colour wins over its brush's.
  if (pen.color)
    brush.color = pen.color;
  // A pen's colour strokes: without a brush style of its own the colour is
  // solid. (A brush's colour without a style fills nothing, but a pen that
  // did so would draw no line at all.)
  if (brush.color && !brush.style)
    brush.style = Qt::SolidPattern;
  double width = pen.width;
  // Written as a negation so that NaN also ends up as 0. Qt draws a pen of width 0 as one pixel
  // wide under any scaling.
  if (!(width >= 0.0))
    width = 0.0;
  if (width > kMaxPenWidth)
    width = kMaxPenWidth;
  return QPen(ToQBrush(brush), width,
              PenStyle(pen.style.value_or(kDefaultPenStyle)),
              PenCap(pen.cap.value_or(kDefaultPenCap)),
              PenJoin(pen.join.value_or(kDefaultPenJoin)));
}

QFont ToQFont(const WBFontDesc& font) {
  QFont qfont;
  qfont.setFamily(QString::fromStdString(font.family));
  if (font.pixelSize > 0.0f) {
    // The limit is tested before the cast, since converting a float too large for an int is
    // undefined. A size of 12.9 becomes 12, and 0.4 would become 0, which Qt refuses, so it is
    // raised to 1.
    qfont.setPixelSize(font.pixelSize >= kQtMaxFontPixelSize
                           ? kQtMaxFontPixelSize
                           : std::max(1, static_cast<int>(font.pixelSize)));
  }
  qfont.setUnderline(font.underline != 0);
  qfont.setStrikeOut(font.strikeOut != 0);
  qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic != 0);
  return qfont;
}

uibase::WbFont FromQFont(const QFont& font) {
  WBFontDesc desc;
  desc.weight = font.weight();
  // The weights ToQFont sets come back as they went in: 75 counts as bold, 50 does not.
  desc.bold = font.weight() > 57 ? 1 : 0;
  desc.italic = font.italic() ? 1 : 0;
  desc.underline = font.underline() ? 1 : 0;
  desc.strikeOut = font.strikeOut() ? 1 : 0;
  desc.family = font.family().toStdString();
  // Qt reports -1 pixels for a font sized in points. Then 12 points become 12 * 96 / 72 = 16
  // pixels.
  if (font.pixelSize() > 0)
    desc.pixelSize = static_cast<float>(font.pixelSize());
  else
    desc.pixelSize = static_cast<float>(font.pointSizeF() * 96.0 / 72.0);
  return uibase::WbFont(desc);
}

QImage WrapConstPixels(const uibase::WbImagePump& image) {
  const gfx::Size size = image.GetSize();
  return WrapConst(image.GetConstPixels(), size.width(), size.height(),
                   image.GetRowBytes());
}

QImage WrapPixels(uibase::WbImagePump& image) {
  const gfx::Size size = image.GetSize();
  return Wrap(image.GetPixels(), size.width(), size.height(),
              image.GetRowBytes());
}

// For buffers the stride is taken as the row length in bytes.
QImage WrapConstPixels(const base::ImageBuffer& buffer) {
  return WrapConst(reinterpret_cast<const uint8_t*>(buffer.pixels()),
                   buffer.width(), buffer.height(), buffer.stride());
}

QImage WrapPixels(base::ImageBuffer& buffer) {
  return Wrap(reinterpret_cast<uint8_t*>(buffer.pixels()), buffer.width(),
              buffer.height(), buffer.stride());
}

}  // namespace wb
