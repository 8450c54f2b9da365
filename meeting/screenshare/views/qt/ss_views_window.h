// The widget that paints one shared desktop: it keeps the frame's bytes
// and an image wrapped over them (no copy) and draws the image, scaled
// smoothly, over its whole rectangle; its size is the displayed scale.
//
// UI thread only.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_WINDOW_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_WINDOW_H_

#include <QImage>
#include <QWidget>

#include <memory>

#include "core/jbase/copy_on_write_buffer.h"

class QPaintEvent;
class QScrollArea;

namespace ss {

class ISSViewer;

class SSViewsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SSViewsWindow(ISSViewer* viewer, QWidget* parent = nullptr);
  ~SSViewsWindow() override;

  void set_scroll_area(QScrollArea* scroll_area) { scroll_area_ = scroll_area; }

  // Takes the frame's bytes (width x height pixels of 0xAARRGGBB, rows of
  // width x 4 bytes). A frame whose size is not positive or whose buffer is
  // too short gives no image, so only the background shows.
  void SetFrame(base::CopyOnWriteBuffer pixels, int width, int height);
  // Sizes the window by the display mode, the image and the visible area.
  void UpdateSize();

  // Null before the first frame and after an unusable one.
  const QImage* image() const { return image_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ISSViewer* const viewer_;
  QScrollArea* scroll_area_ = nullptr;
  // Wraps the bytes of |pixels_|, which it must not outlive.
  std::unique_ptr<QImage> image_;
  base::CopyOnWriteBuffer pixels_;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_WINDOW_H_
