// Makes encoders. The process-wide factory (Get) offers H.264 and VP8; it is
// safe to use from any thread.
#ifndef CORE_JRTC_API_VIDEO_ENCODER_FACTORY_H_
#define CORE_JRTC_API_VIDEO_ENCODER_FACTORY_H_

#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_encoder.h"

namespace jrtc {

class VideoEncoderFactoryInterface {
 public:
  // The process-wide factory (linked in with jrtc_codecs); never null.
  static VideoEncoderFactoryInterface* Get();

  // Fills `settings` with the codec's defaults; false for a type this
  // factory cannot encode.
  virtual bool QueryCodecSettings(int codec_type,
                                  VideoCodec* settings) const = 0;

  // A new encoder for `settings.type`, or null. `low_latency` asks for
  // zero-latency tuning (no look-ahead, no B frames); `max_payload_size` is
  // the largest packet the encoded pictures will be cut into.
  virtual VideoEncoder* CreateEncoder(const VideoCodec& settings,
                                      bool low_latency,
                                      int number_of_cores,
                                      int max_payload_size) = 0;
  virtual void DestroyEncoder(VideoEncoder* encoder) = 0;

 protected:
  virtual ~VideoEncoderFactoryInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_ENCODER_FACTORY_H_
