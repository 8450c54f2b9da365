// Conversions between the whiteboard's drawing records and Qt's: colours,
// brushes, pens and fonts, and 32-bit pixel memory wrapped in QImages
// without copying. No state.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_QT_CONVERSIONS_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_QT_CONVERSIONS_H_

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>

#include "gfx/rect.h"
#include "gfx/rect_f.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/views/ui_base/wb_brush.h"
#include "meeting/whiteboard/views/ui_base/wb_color.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_pen.h"

namespace base {
class ImageBuffer;
}

namespace wb {

// Fonts larger than this many pixels are made at this size, so a peer's
// font size never asks the font engine for giant glyphs.
inline constexpr int kQtMaxFontPixelSize = 1024;

// Alpha, red, green and blue of the 32-bit value.
QColor ToQColor(uint32_t argb);
QColor ToQColor(uibase::WbColor color);
// A colour without a style fills nothing; a style alone is black.
QBrush ToQBrush(const uibase::WbBrush& brush);
// Reads the pen's drawing colour (its own, else its brush's) wherever a
// colour is needed: only a style gives a black 1-pixel pen of that style;
// nothing at all the default pen; only a colour (no style, cap, join or
// brush style) a solid 1-pixel pen of that colour; otherwise the pen's
// brush in that colour (solid when the brush has no style), width, and
// style, cap and join (absent: solid, square, bevel).
QPen ToQPen(const uibase::WbPen& pen);
// Family, pixel size when above 0 (truncated, at most kQtMaxFontPixelSize),
// underline, strike-out, weight 75 when bold else 50, italic. The record's
// weight is not used.
QFont ToQFont(const WBFontDesc& font);
// Weight, bold when the weight is above 57, italic, underline, strike-out,
// family, and the pixel size (from points at 96 / 72 when the font has
// none).
uibase::WbFont FromQFont(const QFont& font);

// Composition modes and render hints Qt knows; anything else from a caller
// draws source-over and without hints.
int ToQtCompositionMode(int mode);
QPainter::RenderHints ToQtRenderHints(int hints);

// The rectangle with its far edge held at the 32-bit limit, so Qt's
// right and bottom never overflow.
QRect ToQRect(const gfx::Rect& rect);
QRectF ToQRectF(const gfx::RectF& rect);

// Format_ARGB32 images over the pump's or buffer's own pixels; the pixels
// must outlive the image. Null when there are no pixels or the rows cannot
// hold the width.
QImage WrapConstPixels(const uibase::WbImagePump& image);
QImage WrapPixels(uibase::WbImagePump& image);
QImage WrapConstPixels(const base::ImageBuffer& buffer);
QImage WrapPixels(base::ImageBuffer& buffer);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_QT_CONVERSIONS_H_
