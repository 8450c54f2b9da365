// ss::DesktopFrameEncoder: turns the sharer's captured desktop images into
// what the provider sends. The mode is fixed at construction:
//
// - JPEG mode: Encode compares each image with the last one it encoded
//   and codes every changed rectangle as one JPEG tile of a screen-share
//   frame, on the calling thread, and hands the frame to the callback
//   before it returns. The image is read in place and the kept reference
//   takes only the changed areas, so an image costs one comparison and the
//   tiles: no copy of the desktop and no wait for another thread. A slow
//   machine slows the capture thread, which then captures fewer images.
//   An image whose changed region is known (a capturer the X server tells
//   what was drawn since its previous picture) is compared only within
//   that region; such images must all reach Encode, in order, as the
//   provider hands over every image its capturer delivers.
// - Video mode: EncodeVideoFrame hands I420 frames to the media library's
//   H.264 encoder, initialised with the first frame's size; encoded images
//   reach the callback as byte blocks.
//
// Encode may be called from any thread (the capture thread), one image at
// a time; EncodeVideoFrame from the thread delivering video frames. The
// callback must outlive the encoder.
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

  // JPEG mode: encodes `image` (lent for the call) and returns 0 once its
  // frame, if anything changed, went to the callback; `full` asks for a
  // complete frame (the last image is forgotten). -1 in video mode.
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
