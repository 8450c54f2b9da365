// The widget a VideoRenderer paints into. It lives on the UI thread; the
// renderer hands it frames from any thread through SetFrame.
#ifndef CORE_JRTC_RENDER_VIDEO_RENDER_WIDGET_H_
#define CORE_JRTC_RENDER_VIDEO_RENDER_WIDGET_H_

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "base/lock.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class VideoRenderWidget : public QWidget {
 public:
  // Told of each fresh frame once it is drawn, on the UI thread.
  using DrawnCallback = std::function<void(const VideoFrame& frame)>;

  VideoRenderWidget(QWidget* parent, DrawnCallback on_drawn);
  ~VideoRenderWidget() override;

  // The smallest height in pixels a text is drawn at: below it a label
  // no longer reads.
  static constexpr int kMinimumTextPixels = 12;

  // Any thread.
  void SetFrame(const VideoFrame& frame);
  std::optional<VideoFrame> latest_frame() const;
  // The text over the picture, placed in the picture's corner but drawn at
  // the window's scale, on a band that keeps it readable on any picture.
  void SetText(const std::string& text,
               const TextStyle& style,
               const OverlayPosition& position);

  // UI thread.
  void SetFillMode(int fill_mode, const RenderLayout& region);
  void SetImage(std::optional<VideoFrame> image);
  void SetTimeoutImages(std::optional<VideoFrame> first,
                        int first_delay_ms,
                        std::optional<VideoFrame> second,
                        int second_delay_ms);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where the picture went, in the widget.
  QRect DrawPicture(class QPainter* painter, const VideoFrame& frame);
  // Over `area`, the picture's place or the whole widget.
  void DrawText(class QPainter* painter, const QRect& area);
  void RestartTimeouts();

  const DrawnCallback on_drawn_;
  mutable base::Lock lock_;
  std::optional<VideoFrame> latest_;
  bool fresh_ = false;

  int fill_mode_ = 2;
  RenderLayout region_;
  std::string text_;               // lock_
  TextStyle text_style_;           // lock_
  OverlayPosition text_position_;  // lock_
  std::optional<VideoFrame> image_;
  std::optional<VideoFrame> timeout_images_[2];
  int timeout_delays_ms_[2] = {0, 0};
  int timeouts_passed_ = 0;
  QTimer timeout_timer_;
  QImage scratch_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_RENDER_VIDEO_RENDER_WIDGET_H_
