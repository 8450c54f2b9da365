// conf::RemoteVideoViewer: one view of another participant's video, as the
// engine's Video interface hands it out. The remote video's receive stream
// delivers decoded pictures to it; it passes them on to the renderer the
// user interface attaches (a window renderer made by CreateRenderer) and
// keeps the size the view is shown at, from which the remote video chooses
// the layer it asks the server for. On the way the pictures pass the
// viewer's VideoPreviewOverlay, which shows the waiting and time-out
// pictures when they stop. The viewer's text goes to the attached renderer,
// which draws it over whatever it shows at the size of its window: laid
// into the pictures it would shrink and grow with them.
//
// Made and destroyed by the video module on the user-interface thread;
// pictures arrive on media-library threads, so the attached renderer and
// the counters are guarded by a lock of the viewer (taken inside the
// overlay's lock, never around it).
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_VIEWER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_VIEWER_H_

#include <cstdint>
#include <string>

#include "base/lock.h"
#include "base/tick_clock.h"
#include "core/vv/video/video_renderer.h"
#include "core/vv/video/video_sink_interface.h"
#include "meeting/conference/client/video/video_preview_overlay.h"

namespace conf {

class RemoteVideoViewer : public vv::VideoSinkInterface {
 public:
  RemoteVideoViewer(const std::string& account,
                    uint32_t device,
                    int32_t width,
                    int32_t height,
                    const base::TickClock* clock = nullptr);
  RemoteVideoViewer(const RemoteVideoViewer&) = delete;
  RemoteVideoViewer& operator=(const RemoteVideoViewer&) = delete;
  ~RemoteVideoViewer() override;

  const std::string& account() const { return account_; }
  uint32_t device() const { return device_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

  // Pictures go to `renderer` (not owned; null detaches) until another is
  // attached. The caller keeps it alive while attached.
  void SetRenderer(vv::VideoRenderInterface* renderer);
  // The text drawn over the pictures, by whatever renderer shows them; 0.
  int SetText(const std::string& text,
              const vv::TextStyle& style,
              const vv::OverlayPosition& position);
  std::string text() const;
  // The waiting and time-out pictures, and the tick that shows them.
  VideoPreviewOverlay* overlay() { return &overlay_; }
  // Whether the overlay shows the picture of a video its owner bars (the
  // owner's thread keeps it).
  bool shows_barred() const { return shows_barred_; }
  void set_shows_barred(bool barred) { shows_barred_ = barred; }
  int64_t frames() const;

  // vv::VideoSinkInterface (media-library threads):
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override;

 private:
  // The overlay's sink: the attached renderer.
  class RendererSink : public vv::VideoSinkInterface {
   public:
    explicit RendererSink(RemoteVideoViewer* viewer) : viewer_(viewer) {}
    void OnFrame(const vv::VideoFrame& frame) override;
    void OnDiscardedFrame() override;

   private:
    RemoteVideoViewer* const viewer_;
  };

  const std::string account_;
  const uint32_t device_;
  int32_t width_;
  int32_t height_;
  mutable base::Lock lock_;
  vv::VideoRenderInterface* renderer_ = nullptr;  // lock_
  int64_t frames_ = 0;                            // lock_
  std::string text_;                              // lock_
  vv::TextStyle text_style_;                      // lock_
  vv::OverlayPosition text_position_;             // lock_
  RendererSink renderer_sink_{this};
  VideoPreviewOverlay overlay_;
  bool shows_barred_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_VIEWER_H_
