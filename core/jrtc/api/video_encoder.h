// A video encoder. Encode runs the codec on the calling thread and reports
// each encoded picture to the registered callback before it returns; one
// thread at a time uses an encoder.
#ifndef CORE_JRTC_API_VIDEO_ENCODER_H_
#define CORE_JRTC_API_VIDEO_ENCODER_H_

#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_codec_constants.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class EncodedImageCallback {
 public:
  // The image is valid during the call; GetEncodedBuffer keeps the bytes.
  virtual void OnEncodedImage(const EncodedImage* image) = 0;
  // The rate control skipped a frame.
  virtual void OnDroppedFrame() {}

 protected:
  virtual ~EncodedImageCallback() = default;
};

class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Opens the codec for `codec` (type, size, frame rate, rates in kbit/s,
  // quantiser bound, key-frame interval in the settings block). Returns
  // kVideoCodecOk, or kVideoCodecErrParameter for values it cannot use.
  virtual int InitEncode(const VideoCodec& codec) = 0;
  // The same with the values given one by one; the last is the key-frame
  // interval in frames.
  int InitEncode(int codec_type,
                 int width,
                 int height,
                 int frame_rate,
                 int qp_max,
                 int min_kbps,
                 int max_kbps,
                 int start_kbps,
                 int key_frame_interval);

  virtual void RegisterEncodeCompleteCallback(
      EncodedImageCallback* callback) = 0;

  // Encodes one frame; `key_frame` forces a key frame. A frame of another
  // size than the configured one is scaled to it. kVideoCodecUninitialized
  // before InitEncode.
  virtual int Encode(const VideoFrame& frame, bool key_frame) = 0;

  // New target rate (kbit/s, clamped to the configured bounds) and frame
  // rate; takes effect from the next frame.
  virtual int SetRates(int bitrate_kbps, int frame_rate) = 0;

  // Closes the codec; InitEncode may open it again.
  virtual int Release() = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_ENCODER_H_
