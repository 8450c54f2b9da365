// The kind-1 canvas, drawn with Qt's raster engine over pixels it does not
// own. It keeps the kind-1 habits: rounded corners of radius 25 pixels, dash
// styles and brush patterns drawn solid, composition modes 24 to 37 drawn as
// source-over, the outline skipped when the pen colour equals the fill's,
// DrawPath either filling or stroking, text in one line in the default
// family without a bounding box, and premultiplied pixels. A canvas made
// from a native handle, or over an image it cannot draw into, has no target
// and draws nothing. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_SKIA_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_SKIA_H_

#include <QImage>
#include <QPainter>
#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_canvas_pump.h"

namespace wb {
namespace uibase {

class WbCanvasSkia : public WbCanvasPump {
 public:
  // Without a drawing target.
  WbCanvasSkia();
  // Over the image's pixels, in the image's own coordinates; the image must
  // outlive the canvas. No target when the image has no pixels or its rows
  // cannot hold its width.
  explicit WbCanvasSkia(WbImagePump& image);
  ~WbCanvasSkia() override;

  bool has_target() const { return painter_ != nullptr; }

  // The handle's object is the QPainter (null without a target).
  WbNativeHandle* GetNativeHandle() override;
  int GetKind() const override;
  void Save() override;
  void Restore() override;
  void Translate(const gfx::PointF& offset) override;
  void Scale(float sx, float sy) override;
  void SetDeviceClip(const gfx::Rect* rect) override;
  void DrawRect(const gfx::Rect& rect, const WbPaintState& state) override;
  void DrawRoundRect(const gfx::Rect& rect, const WbPaintState& state) override;
  void DrawEllipse(const gfx::RectF& rect, const WbPaintState& state) override;
  void DrawEllipse(const gfx::Rect& rect, const WbPaintState& state) override;
  void DrawLine(const gfx::PointF& from,
                const gfx::PointF& to,
                const WbPaintState& state) override;
  void DrawLine(const gfx::Point& from,
                const gfx::Point& to,
                const WbPaintState& state) override;
  void DrawPolygon(const gfx::Point* points,
                   int count,
                   int fill_rule,
                   const WbPaintState& state) override;
  void DrawPolygon(const gfx::PointF* points,
                   int count,
                   int fill_rule,
                   const WbPaintState& state) override;
  // The chord of the arc is filled; the arc alone is outlined.
  void DrawArc(const gfx::RectF& bounds,
               int start,
               int span,
               const WbPaintState& state) override;
  void DrawText(const gfx::RectF& box,
                int flags,
                const char16_t* text,
                int length,
                gfx::RectF* bounding_box,
                const WbPaintState& state) override;
  void DrawPath(const WbPathPump& path, const WbPaintState& state) override;
  void DrawImage(const gfx::Rect& destination,
                 const WbImagePump& image,
                 const gfx::Rect& source) override;
  void DrawImage(const gfx::Rect& destination,
                 const WbImagePump& image) override;
  // The buffer's holder is not looked at.
  void DrawImageBuffer(const gfx::Rect& destination,
                       const base::ImageBuffer& buffer,
                       const gfx::Rect& source) override;
  void FillRect(const gfx::Rect& rect,
                WbColor color,
                int composition_mode) override;
  void FillRect(const gfx::RectF& rect,
                WbColor color,
                int composition_mode) override;
  // The brush's style is not looked at.
  void FillRect(const gfx::Rect& rect, const WbBrush& brush) override;
  void FillRect(const gfx::RectF& rect, const WbBrush& brush) override;

 private:
  // Fills with the state's brush, then outlines with its pen when there was
  // no fill or NeedsStroke holds.
  template <typename Draw>
  void FillThenOutline(const WbPaintState& state, Draw draw);
  void DrawPixels(const QRectF& destination,
                  const uint8_t* pixels,
                  int width,
                  int height,
                  int row_bytes,
                  const QRectF& source);
  void FillIntRect(const QRect& rect, WbColor color, int composition_mode);

  std::unique_ptr<QImage> target_;
  std::unique_ptr<QPainter> painter_;
  int save_depth_ = 0;
};

// Limits what `painter` draws to `rect` in its device's pixels, whatever its
// transform; none lifts the limit. Both Qt-drawn canvases clip so.
void SetPainterDeviceClip(QPainter& painter, const gfx::Rect* rect);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CANVAS_SKIA_H_
