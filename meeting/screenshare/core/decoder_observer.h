// A receiver of decoded desktop pictures. Observers are called on the
// decoder's threads (its worker for screen-share frames, the caller of
// DecodeVideo for video), under the decoder's lock: they must not call the
// decoder's observer operations from inside a notification.
#ifndef MEETING_SCREENSHARE_CORE_DECODER_OBSERVER_H_
#define MEETING_SCREENSHARE_CORE_DECODER_OBSERVER_H_

#include <memory>

#include "core/jbase/copy_on_write_buffer.h"
#include "core/vv/video/video_frame.h"

namespace ss {

class DecoderObserver {
 public:
  // Kinds answered by GetObserverType; any other value receives nothing.
  static constexpr int kPixels = 1;
  static constexpr int kVideo = 2;
  static constexpr int kPixelsAndVideo = 3;

  virtual int GetObserverType() = 0;
  // 32-bit pixels, blue, green, red, alpha in memory, rows of width x 4
  // bytes. The buffer shares its bytes with the decoder's picture
  // (copy-on-write): later frames never change it.
  virtual void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) = 0;
  virtual void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> frame) = 0;

 protected:
  ~DecoderObserver() = default;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DECODER_OBSERVER_H_
