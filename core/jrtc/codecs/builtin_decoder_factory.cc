// The process-wide decoder factory.
#include "core/jrtc/api/video_decoder_factory.h"
#include "core/jrtc/codecs/codec_defaults.h"
#include "core/jrtc/codecs/ffmpeg_decoder.h"

namespace jrtc {

namespace {

class BuiltinVideoDecoderFactory : public VideoDecoderFactoryInterface {
 public:
  bool QueryCodecSettings(int codec_type, VideoCodec* settings) const override {
    // Null settings are answered here, because DefaultCodecSettings writes through the pointer for
    // a known type.
    return settings && DefaultCodecSettings(codec_type, settings);
  }

  VideoDecoder* CreateDecoder(const VideoCodec& settings) override {
    // Only the type is looked at: one decoder class serves both codecs, and other types give null.
    if (settings.type != kVideoCodecH264 && settings.type != kVideoCodecVP8)
      return nullptr;
    return new FfmpegDecoder();
  }

  void DestroyDecoder(VideoDecoder* decoder) override { delete decoder; }
};

}  // namespace

VideoDecoderFactoryInterface* VideoDecoderFactoryInterface::Get() {
  // Never deleted, so the factory remains usable while other static objects are destroyed at exit.
  static BuiltinVideoDecoderFactory* factory = new BuiltinVideoDecoderFactory;
  return factory;
}

}  // namespace jrtc
