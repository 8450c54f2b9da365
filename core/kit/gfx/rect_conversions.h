// Integer rectangles made from floating-point ones. Every result saturates at
// the int range.
#ifndef GFX_RECT_CONVERSIONS_H_
#define GFX_RECT_CONVERSIONS_H_

#include "gfx/rect.h"
#include "gfx/rect_f.h"

namespace gfx {

// The smallest integer rectangle that contains the given one.
Rect ToEnclosingRect(const RectF& rect);

// The largest integer rectangle inside the given one.
Rect ToEnclosedRect(const RectF& rect);

// Each edge rounded to the nearest integer (for rectangles whose edges are
// close to integers).
Rect ToNearestRect(const RectF& rect);

// Origin floored and size floored separately; kept for callers that depend on
// that older rounding.
Rect ToFlooredRectDeprecated(const RectF& rect);

}  // namespace gfx

#endif  // GFX_RECT_CONVERSIONS_H_
