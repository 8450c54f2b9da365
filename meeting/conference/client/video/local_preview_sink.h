// conf::LocalPreviewSink: a local camera's preview as the local video
// manager attaches it to the capturer. It passes the camera's pictures on
// to the preview's own sink or, while the manager's preview mode is on, a
// black picture of the same size in their place; the camera keeps running
// for what it sends. The pictures reach that sink through the preview's
// VideoPreviewOverlay, which draws the preview's look over them. A sink
// that is a renderer draws the preview's text itself, at the size of its
// window; for any other sink the overlay lays it into the pictures.
//
// Pictures arrive on the capturer's thread; the preview mode is read
// atomically. Made and destroyed by the manager with its lock held,
// destroyed only once the capturer no longer delivers to it.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_PREVIEW_SINK_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_PREVIEW_SINK_H_

#include <atomic>
#include <cstdint>
#include <string>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_renderer.h"
#include "core/vv/video/video_sink_interface.h"
#include "meeting/conference/client/video/video_preview_overlay.h"

namespace conf {

class LocalPreviewSink : public vv::VideoSinkInterface {
 public:
  // `black` (the manager's preview mode) outlives the sink.
  LocalPreviewSink(uint32_t device_id,
                   vv::VideoSinkInterface* target,
                   const std::atomic<bool>* black,
                   const base::TickClock* clock = nullptr);
  LocalPreviewSink(const LocalPreviewSink&) = delete;
  LocalPreviewSink& operator=(const LocalPreviewSink&) = delete;
  ~LocalPreviewSink() override;

  uint32_t device_id() const { return device_id_; }
  vv::VideoSinkInterface* target() const { return target_; }
  VideoPreviewOverlay* overlay() { return &overlay_; }
  // The preview's text, to the renderer or into the pictures (any thread).
  // A renderer gets it with the next picture: only while pictures reach it
  // is it sure to exist.
  void SetText(const std::string& text,
               const vv::TextStyle& style,
               const vv::OverlayPosition& position);

  // vv::VideoSinkInterface (the capturer's thread):
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override;

 private:
  // Hands a text set since the last picture to the renderer.
  void PassPendingText();

  const uint32_t device_id_;
  vv::VideoSinkInterface* const target_;
  // The target when it is a renderer, else null.
  vv::VideoRenderInterface* const renderer_;
  base::Lock text_lock_;
  bool text_pending_ = false;          // text_lock_
  std::string text_;                   // text_lock_
  vv::TextStyle text_style_;           // text_lock_
  vv::OverlayPosition text_position_;  // text_lock_
  const std::atomic<bool>* const black_;
  // The black picture, made again when the size changes (capturer's
  // thread only).
  scoped_refptr<vv::I420Buffer> black_picture_;
  VideoPreviewOverlay overlay_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_PREVIEW_SINK_H_
