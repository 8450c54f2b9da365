// A video decoder. Decode runs the codec on the calling thread and hands
// each decoded picture to the registered callback before it returns; one
// thread at a time uses a decoder.
#ifndef CORE_JRTC_API_VIDEO_DECODER_H_
#define CORE_JRTC_API_VIDEO_DECODER_H_

#include <cstdint>

#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/video_codec_constants.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class DecodedImageCallback {
 public:
  // The frame is valid during the call; copy it to keep it.
  virtual int OnDecodedImage(VideoFrame& frame) = 0;

 protected:
  virtual ~DecodedImageCallback() = default;
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;

  // Opens the codec. Width and height may be 0 (taken from the stream);
  // `max_framerate` is the rate the caller expects at most.
  virtual int InitDecode(int codec_type,
                         int width,
                         int height,
                         int max_framerate) = 0;

  virtual void RegisterDecodeCompleteCallback(
      DecodedImageCallback* callback) = 0;

  // Decodes one picture. `missing_frames` tells that pictures before this
  // one were lost; `render_time_ms` becomes the frame's timestamp (in
  // microseconds). Returns kVideoCodecOk, kVideoCodecError for a picture the
  // codec refused, or kVideoCodecUninitialized.
  virtual int Decode(const EncodedImage& image,
                     bool missing_frames,
                     int64_t render_time_ms) = 0;

  virtual int Release() = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_DECODER_H_
