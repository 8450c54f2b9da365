// The viewer of one sharer's desktop (see ss_viewer_interface.h). Every
// decoded frame becomes one task posted to the creating thread, bound to a
// weak pointer: a frame posted before the viewer's destruction never
// reaches it, and a frame that arrives while it is hidden is released
// unseen. Pixels are never copied here: the buffer moves from the decoder
// into the task and into the window, whose image wraps it.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_H_

#include <QColor>

#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

class QHBoxLayout;
class QWidget;
class QWindow;

namespace ss {

class SSViewsScrollArea;
class SSViewsWindow;

class SSViewer : public ISSViewer {
 public:
  explicit SSViewer(const std::string& account);
  SSViewer(const SSViewer&) = delete;
  SSViewer& operator=(const SSViewer&) = delete;
  ~SSViewer() override;

  // DecoderObserver:
  int GetObserverType() override;
  void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) override;
  void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> frame) override;

  // ISSViewer:
  bool ShowInNativeWindow(uintptr_t handle,
                          const ViewRect& rect,
                          uint32_t background) override;
  bool ShowInWidget(QWidget* parent, uint32_t background) override;
  void SetNativeWindowRect(const ViewRect& rect) override;
  void Hide() override;
  void SetDisplayMode(int mode) override;
  int GetDisplayMode() override;

  const std::string& account() const { return account_; }
  // The views while shown, else null; for tests and the window container.
  SSViewsScrollArea* scroll_area() const { return scroll_area_; }
  SSViewsWindow* window() const { return window_; }
  QWidget* host() const { return host_.get(); }

 private:
  void OnFrame(std::unique_ptr<base::CopyOnWriteBuffer> pixels,
               int width,
               int height);

  bool shown_ = false;
  // Only after ShowInNativeWindow embedded the viewer in a foreign window:
  // that window's Qt wrapper and the host widget inside it.
  std::unique_ptr<QWindow> foreign_;
  std::unique_ptr<QWidget> host_;
  int display_mode_ = kDisplayActualSize;
  const std::string account_;
  QColor background_;
  // The parent widget owns the layout, the scroll area the window.
  QHBoxLayout* layout_ = nullptr;
  SSViewsScrollArea* scroll_area_ = nullptr;
  SSViewsWindow* window_ = nullptr;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Last, so that queued frame tasks are cancelled first.
  base::WeakPtrFactory<SSViewer> weak_factory_{this};
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWER_H_
