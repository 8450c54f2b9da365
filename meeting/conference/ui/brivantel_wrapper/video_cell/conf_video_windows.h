// The three windows of a video cell: the cell window (child of the root
// window), and inside it the display window, over which the cell's renderer
// draws the video and which shows the process-wide background picture and
// icon while there is none, and the sound band window, which paints the
// band's level as a green bar on black.
//
// Mouse input is not taken here: it passes to the cell window and on to
// the video area. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOWS_H_

#include <QImage>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"

namespace conf {

class ConfVideoWindow : public BaseNativeWindow {
 public:
  explicit ConfVideoWindow(QWidget* parent);
  ~ConfVideoWindow() override;
};

class ConfVideoDisplayWindow : public BaseNativeWindow {
 public:
  explicit ConfVideoDisplayWindow(QWidget* parent);
  ~ConfVideoDisplayWindow() override;

  // The pictures every display window shows without video; a null image
  // draws nothing of its kind.
  static void SetBackgroundImages(const QImage& background, const QImage& icon);
  static const QImage& background_image();
  static const QImage& icon_image();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The cell places the window; its size is nobody else's business.
  void resizeEvent(QResizeEvent* event) override;
};

class ConfSoundbandWindow : public BaseNativeWindow {
 public:
  explicit ConfSoundbandWindow(QWidget* parent);
  ~ConfSoundbandWindow() override;

  // The bar's width for a level: (level - minimum) * width / range, range
  // at least 1; may exceed the width (clipped) and is 0 or less for levels
  // at or below the minimum.
  static int BarWidth(int level, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_WINDOWS_H_
