// ConfWhiteboardWindow: the host of the conference whiteboard window in
// the module panel. It holds the frame index of the panel that stacks it
// (-1 until one does) and lays the whiteboard window out over all of
// itself; the whiteboard window dies with it, as its child.
//
// The whiteboard window comes from the library that builds it, through
// the maker it installs with ConfDataCenter::SetWhiteboardWindowMaker; the
// data center makes the host at the conference's start only when there is
// a maker and the room does not switch the whiteboard off, so that without
// a whiteboard nothing offers one. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WHITEBOARD_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WHITEBOARD_WINDOW_H_

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"

namespace conf {

class ConfWhiteboardWindow : public BaseWidget, public ConfDockableWindow {
 public:
  // Makes the whiteboard window as a child of `host`; null when it cannot.
  using WindowMaker = QWidget* (*)(QWidget* host);

  explicit ConfWhiteboardWindow(WindowMaker maker);
  ConfWhiteboardWindow(const ConfWhiteboardWindow&) = delete;
  ConfWhiteboardWindow& operator=(const ConfWhiteboardWindow&) = delete;
  ~ConfWhiteboardWindow() override;

  // ConfDockableWindow.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }

  // The hosted whiteboard window; null when the maker made none.
  QWidget* whiteboard() const { return whiteboard_; }

 private:
  void InitUI(WindowMaker maker);

  int frame_index_ = -1;
  QWidget* whiteboard_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WHITEBOARD_WINDOW_H_
