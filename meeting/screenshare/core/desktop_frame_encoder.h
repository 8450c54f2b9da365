// ss::DesktopFrameEncoder: turns the sharer's captured desktop images into
// what the provider sends. The mode is fixed at construction:
//
// - JPEG mode: Encode copies each image and hands it to the encoder's own
//   thread, "DesktopEncoder", which compares it with the last image it
//   encoded and codes every changed rectangle as one JPEG tile of a
//   screen-share frame. At most kMaxWaitingImages images wait for the
//   thread; a newer image replaces the newest waiting one (keeping its
//   request for a full frame), so a slow machine skips images instead of
//   queueing them. Nothing is lost: the next image is compared with the last
//   one encoded.
// - Video mode: EncodeVideoFrame hands I420 frames to the media library's
//   H.264 encoder, initialised with the first frame's size; encoded images
//   reach the callback as byte blocks.
//
// Encode may be called from any one thread at a time (the capture thread);
// EncodeVideoFrame from the thread delivering video frames. The callback
// must outlive the encoder: images posted before destruction are still
// encoded and handed on while the destructor joins the thread.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_H_

#include <cstddef>
#include <memory>

#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/api/video_encoder.h"
#include "core/jrtc/desktop/desktop_frame.h"
#include "core/vv/video/video_frame.h"
#include "meeting/screenshare/core/desktop_frame_encoder_callback.h"

namespace ss {

class DesktopFrameEncoder : public jrtc::EncodedImageCallback {
 public:
  // The media library's codec of video mode.
  static constexpr int kCodecType = jrtc::kVideoCodecH264;
  static constexpr size_t kMaxWaitingImages = 2;

  // What the video encoder was initialised with.
  struct VideoSetup {
    int width = 0;
    int height = 0;
    int frame_rate = 0;
    int qp_max = 0;
    int min_kbps = 0;
    int max_kbps = 0;
    int start_kbps = 0;
  };

  // `quality` 0 to 100: JPEG quality, or in video mode the position between
  // the lowest and highest bit rate and the two quantiser bounds.
  DesktopFrameEncoder(bool jpeg_mode,
                      int quality,
                      int frame_rate,
                      DesktopFrameEncoderCallback* callback);
  DesktopFrameEncoder(const DesktopFrameEncoder&) = delete;
  DesktopFrameEncoder& operator=(const DesktopFrameEncoder&) = delete;
  ~DesktopFrameEncoder() override;

  // JPEG mode: queues a copy of `image` and returns 0 at once; `full` asks
  // for a complete frame (the last image is forgotten). -1 in video mode.
  int Encode(const jrtc::DesktopFrame& image, bool full);

  // Video mode: encodes `frame` on the calling thread and returns the
  // encoder's result; -1 without an encoder or while it cannot be
  // initialised (the next frame tries again).
  int EncodeVideoFrame(const vv::VideoFrame& frame, bool key_frame);

  // jrtc::EncodedImageCallback:
  void OnEncodedImage(const jrtc::EncodedImage* image) override;

  bool has_video_encoder() const { return video_encoder_ != nullptr; }
  // Valid once EncodeVideoFrame has initialised the video encoder.
  bool initialised() const { return initialised_; }
  const VideoSetup& video_setup() const { return video_setup_; }

 private:
  class Impl;

  const int quality_;
  const int frame_rate_;
  DesktopFrameEncoderCallback* const callback_;
  std::unique_ptr<Impl> impl_;
  jrtc::VideoEncoder* video_encoder_ = nullptr;
  bool initialised_ = false;
  VideoSetup video_setup_;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_H_
