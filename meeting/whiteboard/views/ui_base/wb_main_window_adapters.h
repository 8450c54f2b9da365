// The main drawing window's three adapters: the event target the platform
// widget sends its input to, the pop-up's target and the slide renderer's
// play client. Each holds only its window and forwards.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_MAIN_WINDOW_ADAPTERS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_MAIN_WINDOW_ADAPTERS_H_

#include "meeting/whiteboard/views/ui_base/wb_main_window.h"

namespace wb {
namespace uibase {

class WbMainWindow::WbEventTargetImpl : public WbEventTarget {
 public:
  explicit WbEventTargetImpl(WbMainWindow* window) : window_(window) {}
  ~WbEventTargetImpl() override = default;

  void OnLeftButtonPress(const WbMouseEvent& event) override;
  void OnLeftButtonRelease(const WbMouseEvent& event) override;
  void OnRightButtonPress(const WbMouseEvent& event) override;
  void OnRightButtonRelease(const WbMouseEvent& event) override;
  void OnMouseMove(const WbMouseEvent& event) override;
  void OnKeyPress(const WbKeyEvent& event) override;
  void OnKeyRelease(const WbKeyEvent& event) override;
  void OnInputMethod(const WbInputMethodEvent& event) override;
  void OnZoomGesture(float scale_step) override;
  void OnResetZoom() override;

 private:
  WbMainWindow* window_;
};

class WbMainWindow::PopupMenuTargetImpl : public IWBPopupMenu::Target {
 public:
  explicit PopupMenuTargetImpl(WbMainWindow* window) : window_(window) {}
  ~PopupMenuTargetImpl() override = default;

  void OnItemDrawConfigChanged(int32_t mask,
                               const WBItemDrawConfig& config) override;
  void OnItemOrderChanged(int32_t order) override;

 private:
  WbMainWindow* window_;
};

class WbMainWindow::PlayClientImpl : public IWBRenderer::PlayClient {
 public:
  explicit PlayClientImpl(WbMainWindow* window) : window_(window) {}
  ~PlayClientImpl() override = default;

  base::ImageBuffer* BeginPaint(int page) override;
  void EndPaint(int page,
                base::ImageBuffer* image,
                const gfx::Rect* dirty) override;

 private:
  WbMainWindow* window_;
};

// A float scale step in thousandths, truncated toward zero; saturates, and
// takes NaN as 0.
int32_t ZoomGestureDelta(float scale_step);

// A fit mode's zoom step: the shown factor in thousandths plus `delta`,
// truncated, kept within kMinZoom..kMaxZoom and rounded down to a multiple
// of 5; a factor that is not finite counts as 0.
int32_t SteppedFitZoom(double factor, int32_t delta);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_MAIN_WINDOW_ADAPTERS_H_
