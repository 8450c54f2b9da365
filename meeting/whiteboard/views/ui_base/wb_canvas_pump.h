// A drawing surface of one back end. Shapes are filled by the state's brush
// and outlined by its pen, lines use the pen only, text the font in the pen's
// drawing colour. There is no clipping: drawing is limited by the surface. A
// canvas over an image draws in that image's own coordinates, also when the
// image views a larger one. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_PUMP_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_PUMP_H_

#include <cstdint>

#include "gfx/point.h"
#include "gfx/point_f.h"
#include "gfx/rect.h"
#include "gfx/rect_f.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace base {
class ImageBuffer;
}

namespace wb {
namespace uibase {

class WbImagePump;
class WbPathPump;

// Alignment bits of DrawText.
inline constexpr int kAlignLeft = 0x1;
inline constexpr int kAlignRight = 0x2;
inline constexpr int kAlignHCenter = 0x4;
inline constexpr int kAlignTop = 0x20;
inline constexpr int kAlignBottom = 0x40;
inline constexpr int kAlignVCenter = 0x80;

// Polygon fill rules.
inline constexpr int kFillRuleOddEven = 0;
inline constexpr int kFillRuleWinding = 1;

class WbCanvasPump {
 public:
  virtual ~WbCanvasPump() = default;
  // A new record the caller deletes.
  virtual WbNativeHandle* GetNativeHandle() = 0;
  virtual int GetKind() const = 0;
  // Push and pop the transform; they nest.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void Translate(const gfx::PointF& offset) = 0;
  virtual void Scale(float sx, float sy) = 0;
  // Limits what is drawn after it to `rect`, in the target's pixels
  // whatever the transform; none draws everywhere again. Save and Restore
  // keep it. A pump without it draws everywhere: its callers may use it to
  // save work only, never to keep pixels.
  virtual void SetDeviceClip(const gfx::Rect* /*rect*/) {}
  virtual void DrawRect(const gfx::Rect& rect, const WbPaintState& state) = 0;
  // The corner parameter is fixed at 25 in both directions.
  virtual void DrawRoundRect(const gfx::Rect& rect,
                             const WbPaintState& state) = 0;
  virtual void DrawEllipse(const gfx::RectF& rect,
                           const WbPaintState& state) = 0;
  virtual void DrawEllipse(const gfx::Rect& rect,
                           const WbPaintState& state) = 0;
  virtual void DrawLine(const gfx::PointF& from,
                        const gfx::PointF& to,
                        const WbPaintState& state) = 0;
  virtual void DrawLine(const gfx::Point& from,
                        const gfx::Point& to,
                        const WbPaintState& state) = 0;
  virtual void DrawPolygon(const gfx::Point* points,
                           int count,
                           int fill_rule,
                           const WbPaintState& state) = 0;
  virtual void DrawPolygon(const gfx::PointF* points,
                           int count,
                           int fill_rule,
                           const WbPaintState& state) = 0;
  // Whole degrees, 0 at three o'clock, positive counter-clockwise; the arc is
  // not joined to the centre.
  virtual void DrawArc(const gfx::RectF& bounds,
                       int start,
                       int span,
                       const WbPaintState& state) = 0;
  // `text` is `length` UTF-16 units, no terminator read. `bounding_box`, when
  // not null, receives the drawn text's box if the back end measures it.
  virtual void DrawText(const gfx::RectF& box,
                        int flags,
                        const char16_t* text,
                        int length,
                        gfx::RectF* bounding_box,
                        const WbPaintState& state) = 0;
  // A path of another kind is ignored.
  virtual void DrawPath(const WbPathPump& path, const WbPaintState& state) = 0;
  // The source rectangle of the image scaled into the destination.
  virtual void DrawImage(const gfx::Rect& destination,
                         const WbImagePump& image,
                         const gfx::Rect& source) = 0;
  virtual void DrawImage(const gfx::Rect& destination,
                         const WbImagePump& image) = 0;
  virtual void DrawImageBuffer(const gfx::Rect& destination,
                               const base::ImageBuffer& buffer,
                               const gfx::Rect& source) = 0;
  // Mode −1: none given (source-over).
  virtual void FillRect(const gfx::Rect& rect,
                        WbColor color,
                        int composition_mode) = 0;
  virtual void FillRect(const gfx::RectF& rect,
                        WbColor color,
                        int composition_mode) = 0;
  virtual void FillRect(const gfx::Rect& rect, const WbBrush& brush) = 0;
  virtual void FillRect(const gfx::RectF& rect, const WbBrush& brush) = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_PUMP_H_
