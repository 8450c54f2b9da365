// A drawing surface owning one canvas pump made through the registered
// canvas factory (none while no factory is registered: then every call does
// nothing). Every drawing call ends with its complete paint state. Not
// copyable. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_H_

#include <memory>
#include <vector>

#include "base/string16.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas_pump.h"

namespace wb {
namespace uibase {

class WbImage;
class WbPath;

class WbCanvas {
 public:
  // Draws into the image, which must outlive the canvas.
  explicit WbCanvas(WbImage& image);
  explicit WbCanvas(std::unique_ptr<WbNativeHandle> handle);
  WbCanvas(const WbCanvas&) = delete;
  WbCanvas& operator=(const WbCanvas&) = delete;
  ~WbCanvas();

  // Null without a pump.
  WbCanvasPump* pump() const { return pump_.get(); }

  WbNativeHandle* GetNativeHandle();
  int GetKind() const;
  void Save();
  void Restore();
  void Translate(const gfx::PointF& offset);
  void Translate(float dx, float dy);
  void Scale(float sx, float sy);
  // In the target's pixels; none draws everywhere again (wb_canvas_pump.h).
  void SetDeviceClip(const gfx::Rect* rect);

  void DrawRect(const gfx::Rect& rect, const WbPaintState& state);
  void DrawRect(int x, int y, int width, int height, const WbPaintState& state);
  void DrawRoundRect(const gfx::Rect& rect, const WbPaintState& state);
  void DrawEllipse(const gfx::RectF& rect, const WbPaintState& state);
  void DrawEllipse(const gfx::Rect& rect, const WbPaintState& state);
  void DrawEllipse(int x,
                   int y,
                   int width,
                   int height,
                   const WbPaintState& state);
  void DrawEllipse(const gfx::PointF& centre,
                   float rx,
                   float ry,
                   const WbPaintState& state);
  // A 6 x 6 circle around the point.
  void DrawPointMarker(const gfx::Point& p, const WbPaintState& state);
  void DrawLine(const gfx::Point& from,
                const gfx::Point& to,
                const WbPaintState& state);
  void DrawLine(int x1, int y1, int x2, int y2, const WbPaintState& state);
  void DrawLine(const gfx::PointF& from,
                const gfx::PointF& to,
                const WbPaintState& state);
  void DrawLine(float x1,
                float y1,
                float x2,
                float y2,
                const WbPaintState& state);
  void DrawPolygon(const gfx::PointF* points,
                   int count,
                   int fill_rule,
                   const WbPaintState& state);
  void DrawPolygon(const std::vector<gfx::PointF>& points,
                   int fill_rule,
                   const WbPaintState& state);
  // Odd-even.
  void DrawPolygon(const gfx::Point* points,
                   int count,
                   const WbPaintState& state);
  void DrawPolygon(const std::vector<gfx::Point>& points,
                   const WbPaintState& state);
  void DrawArc(const gfx::RectF& rect,
               int start,
               int span,
               const WbPaintState& state);
  void DrawArc(float x,
               float y,
               float width,
               float height,
               int start,
               int span,
               const WbPaintState& state);
  void DrawArc(const gfx::Rect& rect,
               int start,
               int span,
               const WbPaintState& state);
  void DrawText(const gfx::RectF& box,
                int flags,
                const base::string16& text,
                gfx::RectF* bounds,
                const WbPaintState& state);
  void DrawText(const gfx::RectF& box,
                int flags,
                const char16_t* text,
                int length,
                gfx::RectF* bounds,
                const WbPaintState& state);
  void DrawText(const gfx::Rect& box,
                int flags,
                const base::string16& text,
                const WbPaintState& state);
  // Left-aligned and vertically centred.
  void DrawText(const gfx::Rect& box,
                const char16_t* text,
                int length,
                const WbPaintState& state);
  void DrawPath(const WbPath& path, const WbPaintState& state);
  void DrawImage(const gfx::Rect& destination, const WbImage& image);
  void DrawImage(const gfx::Rect& destination,
                 const WbImage& image,
                 const gfx::Rect& source);
  void DrawImageBuffer(const gfx::Rect& destination,
                       const base::ImageBuffer& buffer);
  void DrawImageBuffer(const gfx::Rect& destination,
                       const base::ImageBuffer& buffer,
                       const gfx::Rect& source);
  // Mode −1: none given (source-over).
  void FillRect(const gfx::Rect& rect, WbColor color, int mode);
  void FillRect(const gfx::RectF& rect, WbColor color, int mode);
  void FillRect(int x, int y, int width, int height, WbColor color, int mode);
  void FillRect(const gfx::Rect& rect, int named_color, int mode);
  void FillRect(const gfx::Rect& rect, const WbBrush& brush);
  void FillRect(const gfx::RectF& rect, const WbBrush& brush);
  void FillRect(int x, int y, int width, int height, const WbBrush& brush);
  // A brush of the style without a colour.
  void FillRect(const gfx::Rect& rect, int brush_style);
  // Black in mode 37: the Qt back end inverts, the kind-1 one paints black.
  void InvertRect(const gfx::Rect& rect);

 private:
  std::unique_ptr<WbCanvasPump> pump_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_H_
