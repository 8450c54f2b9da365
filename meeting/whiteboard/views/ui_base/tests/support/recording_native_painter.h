// A native painter that records the rectangles it is asked to repaint and,
// for an immediate repaint, paints them at once through a callback (a
// window would run its paint event), so tests see what was drawn inside the
// repaint.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_NATIVE_PAINTER_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_NATIVE_PAINTER_H_

#include <functional>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {
namespace uibase {
namespace testing {

class RecordingNativePainter : public WbNativePainter {
 public:
  void RepaintRect(const gfx::Rect& rect) override;
  void Repaint() override { ++whole_repaints; }
  void UpdateRect(const gfx::Rect& rect) override { updates.push_back(rect); }
  void Update() override { ++whole_updates; }
  void SetRenderer(WbRenderer* renderer) override { renderer_ = renderer; }
  WbRenderer* GetRenderer() const override { return renderer_; }
  void SetEventTarget(WbEventTarget* target) override { target_ = target; }
  WbEventTarget* GetEventTarget() const override { return target_; }
  int GetKind() const override { return kPumpKindSkia; }

  std::vector<gfx::Rect> repaints;
  std::vector<gfx::Rect> updates;
  int whole_repaints = 0;
  int whole_updates = 0;
  // Runs inside RepaintRect with the rectangle.
  std::function<void(const gfx::Rect&)> on_repaint;

 private:
  WbRenderer* renderer_ = nullptr;
  WbEventTarget* target_ = nullptr;
};

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_NATIVE_PAINTER_H_
