// The process-wide encoder factory.
#include <memory>

#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/codecs/codec_defaults.h"
#include "core/jrtc/codecs/h264_encoder.h"
#include "core/jrtc/codecs/vp8_encoder.h"

namespace jrtc {

namespace {

class BuiltinVideoEncoderFactory : public VideoEncoderFactoryInterface {
 public:
  bool QueryCodecSettings(int codec_type, VideoCodec* settings) const override {
    // The null check must come first, since the defaults are written through this pointer.
    return settings && DefaultCodecSettings(codec_type, settings);
  }

  VideoEncoder* CreateEncoder(const VideoCodec& settings,
                              bool low_latency,
                              int number_of_cores,
                              int /*max_payload_size*/) override {
    // The settings only choose the class and are not handed to the encoder here. The payload size
    // is ignored for both codecs, and low_latency counts for H.264 alone. Callers must expect null
    // for other types.
    switch (settings.type) {
      case kVideoCodecH264:
        return new H264Encoder(low_latency, number_of_cores);
      case kVideoCodecVP8:
        return new Vp8Encoder(number_of_cores);
      default:
        return nullptr;
    }
  }

  void DestroyEncoder(VideoEncoder* encoder) override { delete encoder; }
};

}  // namespace

VideoEncoderFactoryInterface* VideoEncoderFactoryInterface::Get() {
  // Built on the first call, which the language makes once even when threads race, and kept until
  // the process ends.
  static BuiltinVideoEncoderFactory* factory = new BuiltinVideoEncoderFactory;
  return factory;
}

}  // namespace jrtc
