// A viewer of one sharer's desktop: a decoder observer that shows the
// decoded pixels inside a widget or a foreign native window.
//
// Threads: the three decoder calls arrive on the decoder's thread; every
// other operation, construction and destruction run on the thread that
// created the viewer, which must be the UI thread and have a task runner.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_INTERFACE_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_INTERFACE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "meeting/screenshare/core/decoder_observer.h"

class QWidget;

namespace ss {

// A rectangle of a native window: origin and size.
struct ViewRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// How a shared desktop is sized in the viewer (the stored display mode).
enum DisplayMode {
  kDisplayActualSize = 0,
  kDisplayFitToWindow = 1,
  // Any other value stretches over the visible area.
  kDisplayFillWindow = 2,
};

class ISSViewer : public DecoderObserver {
 public:
  virtual ~ISSViewer() = default;

  // Shows the viewer inside the window `handle` (an X11 window id): one of
  // this process's widgets is used as ShowInWidget would; any other window
  // gets a host widget of the viewer as its child, placed at `rect` unless
  // its width or height is 0. The viewer must not be shown. The result is
  // ShowInWidget's.
  virtual bool ShowInNativeWindow(uintptr_t handle,
                                  const ViewRect& rect,
                                  uint32_t background) = 0;
  // Builds the views inside `parent` on a 0xAARRGGBB background; false,
  // changing nothing, when already shown.
  virtual bool ShowInWidget(QWidget* parent, uint32_t background) = 0;
  // Moves the host widget of a foreign window; nothing without one.
  virtual void SetNativeWindowRect(const ViewRect& rect) = 0;
  // Deletes the views; frames are dropped until the next show.
  virtual void Hide() = 0;
  virtual void SetDisplayMode(int mode) = 0;
  virtual int GetDisplayMode() = 0;
};

// A viewer for the sharer's account, not shown, in the actual-size mode.
std::unique_ptr<ISSViewer> CreateSSViewer(const std::string& account);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_INTERFACE_H_
