// The native painter of a whiteboard window over its Qt widget: immediate
// repaints through QWidget::repaint (the paint event runs before the call
// returns), queued ones through QWidget::update (Qt merges them and paints
// when the event loop turns), and the renderer and event target that the
// widget's paint and input handlers fetch on every event. Empty rectangles
// repaint nothing. The widget, renderer and target are not owned; once the
// widget is gone the repaints do nothing. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_NATIVE_PAINTER_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_NATIVE_PAINTER_WRAPPER_H_

#include <QPointer>
#include <QWidget>
#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"

namespace wb {

class NativePainterWrapper : public uibase::WbNativePainter {
 public:
  // Renderer and event target are null until set.
  explicit NativePainterWrapper(QWidget* widget);
  NativePainterWrapper(const NativePainterWrapper&) = delete;
  NativePainterWrapper& operator=(const NativePainterWrapper&) = delete;
  ~NativePainterWrapper() override;

  void RepaintRect(const gfx::Rect& rect) override;
  void Repaint() override;
  void UpdateRect(const gfx::Rect& rect) override;
  void Update() override;
  void SetRenderer(uibase::WbRenderer* renderer) override;
  uibase::WbRenderer* GetRenderer() const override;
  void SetEventTarget(uibase::WbEventTarget* target) override;
  uibase::WbEventTarget* GetEventTarget() const override;
  // The Qt back end's kind.
  int GetKind() const override;

  QWidget* widget() const { return widget_; }

 private:
  // Guarded, so a repaint asked for after the widget went does nothing.
  const QPointer<QWidget> widget_;
  uibase::WbRenderer* renderer_ = nullptr;
  uibase::WbEventTarget* target_ = nullptr;
};

// The painter of `widget`, for a window base to own.
std::unique_ptr<uibase::WbNativePainter> CreateNativePainter(QWidget* widget);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_NATIVE_PAINTER_WRAPPER_H_
