// Makes decoders. The process-wide factory (Get) offers H.264 and VP8; it is
// safe to use from any thread.
#ifndef CORE_JRTC_API_VIDEO_DECODER_FACTORY_H_
#define CORE_JRTC_API_VIDEO_DECODER_FACTORY_H_

#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_decoder.h"

namespace jrtc {

class VideoDecoderFactoryInterface {
 public:
  // The process-wide factory (linked in with jrtc_codecs); never null.
  static VideoDecoderFactoryInterface* Get();

  virtual bool QueryCodecSettings(int codec_type,
                                  VideoCodec* settings) const = 0;
  // A new decoder for `settings.type`, or null.
  virtual VideoDecoder* CreateDecoder(const VideoCodec& settings) = 0;
  virtual void DestroyDecoder(VideoDecoder* decoder) = 0;

 protected:
  virtual ~VideoDecoderFactoryInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_DECODER_FACTORY_H_
