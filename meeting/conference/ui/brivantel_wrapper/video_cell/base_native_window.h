// BaseNativeWindow: the Qt window of a node of the video container tree.
// Each is a native window of its own, since a renderer draws into it. A
// fixed window is sized by Qt (a layout or its parent) and tells its node
// its size; one that is not fixed is placed by its node and reports
// nothing.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_BASE_NATIVE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_BASE_NATIVE_WINDOW_H_

#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_native_window.h"

namespace conf {

class BaseNativeWindow : public QWidget, public NativeWindow {
 public:
  BaseNativeWindow(QWidget* parent, bool fixed);
  BaseNativeWindow(const BaseNativeWindow&) = delete;
  BaseNativeWindow& operator=(const BaseNativeWindow&) = delete;
  ~BaseNativeWindow() override;

  bool fixed() const { return fixed_; }

  // NativeWindow.
  void SetEventTarget(EventTarget* target) override;
  EventTarget* GetEventTarget() const override;
  // Ignored by a fixed window; otherwise the new geometry, then shown, when
  // it differs from the current one.
  void SetBounds(const gfx::Rect& bounds) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void Update() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const bool fixed_;
  EventTarget* event_target_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_BASE_NATIVE_WINDOW_H_
