// conf::VideoPreviewOverlay: the last stage before a preview's sink (a
// window renderer, as a rule). It lays the preview's text over every
// picture it passes on, shows a look picture in place of the pictures
// while one is set (the desktop's preview, a camera in preview mode), and
// shows the waiting and time-out pictures once no picture came for their
// delays; the next picture replaces them.
//
// The text is drawn once per text, style and picture size (VideoTextImage)
// and blended onto a copy of each picture, so the camera's and decoder's
// own pictures, which their encoders and other sinks share, stay as they
// are; without a text a picture goes on untouched. A still (look or idle
// picture) is composed once per text and picture and handed on again as it
// is.
//
// Pictures arrive on the source's thread (capturer, decoder); the setters
// and OnTick come from the owner's thread. One lock orders them, and the
// sink is called with it held, so it must not call back into the overlay.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PREVIEW_OVERLAY_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PREVIEW_OVERLAY_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "core/vv/video/i420_buffer_pool.h"
#include "core/vv/video/text_style.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_sink_interface.h"
#include "meeting/conference/client/video/video_text_image.h"

namespace conf {

class VideoPreviewOverlay : public vv::VideoSinkInterface {
 public:
  // Shown once no picture came for the delay; an empty path shows nothing.
  struct IdleImages {
    base::FilePath wait;
    base::TimeDelta wait_delay;
    base::FilePath timeout;
    base::TimeDelta timeout_delay;
  };

  // `target` and `clock` outlive the overlay.
  VideoPreviewOverlay(vv::VideoSinkInterface* target,
                      const base::TickClock* clock);
  VideoPreviewOverlay(const VideoPreviewOverlay&) = delete;
  VideoPreviewOverlay& operator=(const VideoPreviewOverlay&) = delete;
  ~VideoPreviewOverlay() override;

  vv::VideoSinkInterface* target() const { return target_; }

  // An empty text shows none. A shown still takes the new text at once.
  void SetText(const std::string& text,
               const vv::TextStyle& style,
               const vv::OverlayPosition& position);
  std::string text() const;
  // While set, the picture of `path` (with the text) stands in for every
  // picture, and is shown at once. An empty path ends the look; false, and
  // no look, when the file does not load.
  bool SetLookImage(const base::FilePath& path);
  bool HasLook() const;
  // The idle pictures; the time without pictures counts from now when none
  // came yet.
  void SetIdleImages(const IdleImages& images);
  // Shows the idle picture that is due (the owner's one-second tick).
  void OnTick();
  // Hands the still shown now on again (a sink attached late); nothing
  // while pictures come.
  void ShowStill();
  // 0 while pictures come, 1 waiting picture shown, 2 time-out picture.
  int idle_stage() const;
  // How often a text was drawn (a new text, style or picture size).
  int64_t text_renders() const;

  // vv::VideoSinkInterface (the source's thread):
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override;

 private:
  // A loaded still and, once composed, it with the current text.
  struct Still {
    scoped_refptr<vv::I420Buffer> picture;
    std::optional<vv::VideoFrame> composed;
  };

  // A copy of `frame` with the text over it; none when there is nothing
  // to draw, and the frame goes on as it is.
  std::optional<vv::VideoFrame> ComposeLocked(const vv::VideoFrame& frame);
  // A picture of the frame's pixels, upright, that the overlay may draw on.
  scoped_refptr<vv::I420Buffer> CopyPictureLocked(const vv::VideoFrame& frame);
  // The still with the current text, composed when it is not yet.
  const vv::VideoFrame* StillFrameLocked(Still* still);
  // The text image for a picture of that size, drawn when the text, the
  // style or the size changed.
  const VideoTextImage* TextImageLocked(int width, int height);
  // The still shown now (look, else the idle picture of the stage), or null.
  Still* ShownStillLocked();
  void ShowStillLocked();

  vv::VideoSinkInterface* const target_;
  const base::TickClock* const clock_;
  // The copies the text is drawn on.
  vv::I420BufferPool pool_;
  mutable base::Lock lock_;
  std::string text_;                            // lock_
  vv::TextStyle style_;                         // lock_
  vv::OverlayPosition position_;                // lock_
  std::unique_ptr<VideoTextImage> text_image_;  // lock_
  bool text_image_stale_ = true;                // lock_
  int text_width_ = 0;                          // lock_
  int text_height_ = 0;                         // lock_
  int64_t text_renders_ = 0;                    // lock_
  Still look_;                                  // lock_
  Still wait_;                                  // lock_
  Still timeout_;                               // lock_
  base::TimeDelta wait_delay_;                  // lock_
  base::TimeDelta timeout_delay_;               // lock_
  base::TimeTicks last_picture_;                // lock_
  int idle_stage_ = 0;                          // lock_
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PREVIEW_OVERLAY_H_
