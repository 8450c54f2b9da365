// ConfMediaPlayerPlaybackDisplayWindow: the native window of a media cell
// into which the engine renders the played video. The renderer's picture
// widget, a child covering the whole window, paints the video; without a
// renderer the window shows the idle picture: the background scaled over
// it and the icon unscaled in its middle (from the top-left corner,
// clipped, when larger). Qt's updates stay on, since turning them off
// would silence the renderer's child as well.
// A left-button release asks for the full-screen control strip.
//
// UI thread only; the renderer hands its pictures from the engine's
// threads to its widget, which paints on the UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_DISPLAY_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_DISPLAY_WINDOW_H_

#include <QImage>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"

namespace conf {

class ConfMediaPlayerPlaybackDisplayWindow : public BaseNativeWindow {
 public:
  explicit ConfMediaPlayerPlaybackDisplayWindow(QWidget* parent);
  ConfMediaPlayerPlaybackDisplayWindow(
      const ConfMediaPlayerPlaybackDisplayWindow&) = delete;
  ConfMediaPlayerPlaybackDisplayWindow& operator=(
      const ConfMediaPlayerPlaybackDisplayWindow&) = delete;
  ~ConfMediaPlayerPlaybackDisplayWindow() override;

  // The idle picture of every display window; a null image paints nothing
  // of its kind (and without a background nothing at all).
  static void SetIdleImages(const QImage& background, const QImage& icon);
  static const QImage& background_image();
  static const QImage& icon_image();

  // Where the icon goes in a window of `window` size.
  static QPoint IconPosition(const QSize& window, const QSize& icon);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_DISPLAY_WINDOW_H_
