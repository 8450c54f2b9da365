// The Qt canvas pump: draws through a QPainter, either one it borrows (a
// widget's paint event) or one it opens on a paint device for its own
// lifetime. Every drawing call applies its paint state unless it equals the
// one applied last: absent parts reset the painter (no pen, no brush, the
// font and render hints the painter had when the canvas was made,
// source-over). Save and Restore forget the applied state, since the
// painter's own save and restore change pen and brush behind it.
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_WRAPPER_H_

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "meeting/whiteboard/views/ui_base/wb_canvas_pump.h"

namespace wb {

class QPainterWrapper : public uibase::WbCanvasPump {
 public:
  // Borrows the painter, which must outlive the canvas; never begins or ends
  // painting on it.
  explicit QPainterWrapper(QPainter* painter);
  // Paints on the device from construction to destruction; owns it when
  // `owns_device`. Draws nothing when painting cannot begin (a null image).
  QPainterWrapper(QPaintDevice* device, bool owns_device);
  ~QPainterWrapper() override;

  // Null when painting could not begin.
  QPainter* painter() const { return painter_; }

  // The handle's object is the QPainter.
  uibase::WbNativeHandle* GetNativeHandle() override;
  int GetKind() const override;
  void Save() override;
  void Restore() override;
  void Translate(const gfx::PointF& offset) override;
  void Scale(float sx, float sy) override;
  void SetDeviceClip(const gfx::Rect* rect) override;
  void DrawRect(const gfx::Rect& rect,
                const uibase::WbPaintState& state) override;
  // Corners of 25 % of half the width and of half the height.
  void DrawRoundRect(const gfx::Rect& rect,
                     const uibase::WbPaintState& state) override;
  void DrawEllipse(const gfx::RectF& rect,
                   const uibase::WbPaintState& state) override;
  void DrawEllipse(const gfx::Rect& rect,
                   const uibase::WbPaintState& state) override;
  void DrawLine(const gfx::PointF& from,
                const gfx::PointF& to,
                const uibase::WbPaintState& state) override;
  void DrawLine(const gfx::Point& from,
                const gfx::Point& to,
                const uibase::WbPaintState& state) override;
  void DrawPolygon(const gfx::Point* points,
                   int count,
                   int fill_rule,
                   const uibase::WbPaintState& state) override;
  void DrawPolygon(const gfx::PointF* points,
                   int count,
                   int fill_rule,
                   const uibase::WbPaintState& state) override;
  // A pie: the arc joined to the centre and filled.
  void DrawArc(const gfx::RectF& bounds,
               int start,
               int span,
               const uibase::WbPaintState& state) override;
  // `flags` are Qt's alignment and text flags; the box Qt reports is
  // written back ((0, 0, 0, 0) for no text).
  void DrawText(const gfx::RectF& box,
                int flags,
                const char16_t* text,
                int length,
                gfx::RectF* bounding_box,
                const uibase::WbPaintState& state) override;
  // Qt paths only.
  void DrawPath(const uibase::WbPathPump& path,
                const uibase::WbPaintState& state) override;
  void DrawImage(const gfx::Rect& destination,
                 const uibase::WbImagePump& image,
                 const gfx::Rect& source) override;
  void DrawImage(const gfx::Rect& destination,
                 const uibase::WbImagePump& image) override;
  // A buffer cut from a Qt image is drawn from that image.
  void DrawImageBuffer(const gfx::Rect& destination,
                       const base::ImageBuffer& buffer,
                       const gfx::Rect& source) override;
  // Opaque: the colour's alpha is not used. A mode other than -1 becomes
  // the applied state.
  void FillRect(const gfx::Rect& rect,
                uibase::WbColor color,
                int composition_mode) override;
  void FillRect(const gfx::RectF& rect,
                uibase::WbColor color,
                int composition_mode) override;
  // Neither uses nor changes the applied state.
  void FillRect(const gfx::Rect& rect, const uibase::WbBrush& brush) override;
  void FillRect(const gfx::RectF& rect, const uibase::WbBrush& brush) override;

 private:
  void ApplyPaintState(const uibase::WbPaintState& state);
  void ApplyCompositionMode(int mode);
  // A mode other than -1 becomes the applied state, alone.
  void ApplyFillMode(int composition_mode);
  void DrawQImage(const QRect& destination,
                  const QImage& image,
                  const QRect& source);

  QPaintDevice* device_ = nullptr;
  bool owns_device_ = false;
  std::unique_ptr<QPainter> owned_painter_;
  QPainter* painter_ = nullptr;
  std::optional<uibase::WbPaintState> applied_;
  QFont initial_font_;
  QPainter::RenderHints initial_hints_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_WRAPPER_H_
