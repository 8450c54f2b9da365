/*
 * Passes repaint requests on to the widget, at once or queued, and keeps the renderer and event
 * target as plain pointers to hand back.
 */
#include "meeting/whiteboard/views/qt/native_painter_wrapper.h"

#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {

NativePainterWrapper::NativePainterWrapper(QWidget* widget) : widget_(widget) {}

NativePainterWrapper::~NativePainterWrapper() = default;

void NativePainterWrapper::RepaintRect(const gfx::Rect& rect) {
  if (!widget_ || rect.IsEmpty())
    return;
  // Painting happens inside this call, so asking for it from the widget's own paint handler would
  // recurse.
  widget_->repaint(ToQRect(rect));
}

void NativePainterWrapper::Repaint() {
  if (widget_)
    widget_->repaint();
}

void NativePainterWrapper::UpdateRect(const gfx::Rect& rect) {
  if (!widget_ || rect.IsEmpty())
    return;
  widget_->update(ToQRect(rect));
}

void NativePainterWrapper::Update() {
  if (widget_)
    widget_->update();
}

// Replaces the pointer without a repaint; whoever sets it must clear or replace it before the
// renderer is destroyed.
void NativePainterWrapper::SetRenderer(uibase::WbRenderer* renderer) {
  renderer_ = renderer;
}

uibase::WbRenderer* NativePainterWrapper::GetRenderer() const {
  return renderer_;
}

void NativePainterWrapper::SetEventTarget(uibase::WbEventTarget* target) {
  target_ = target;
}

uibase::WbEventTarget* NativePainterWrapper::GetEventTarget() const {
  return target_;
}

int NativePainterWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

// The caller owns the painter, not the widget.
std::unique_ptr<uibase::WbNativePainter> CreateNativePainter(QWidget* widget) {
  return std::make_unique<NativePainterWrapper>(widget);
}

}  // namespace wb
