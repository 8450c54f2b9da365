// Arbitrary packets through the receive path: frame assembly from RTP
// packets and decoding of what it assembles.
//
// Input: one byte choosing the codec (even: H.264, odd: VP8), then packets,
// each a 16-bit big-endian length and that many bytes. Every packet moves
// the clock on by 10 ms, so the reorder window and key-frame requests run.
#include <cstddef>
#include <cstdint>

#include "base/simple_test_tick_clock.h"
#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/api/video_decoder_factory.h"
#include "core/jrtc/rtp_video/video_frame_assembler.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

class DiscardingCallback : public jrtc::DecodedImageCallback {
 public:
  int OnDecodedImage(jrtc::VideoFrame& frame) override {
    // Touch the pixels so that a bad buffer shows up under ASan.
    const auto* i420 = frame.video_frame_buffer()->GetI420();
    volatile uint8_t sink = i420->DataY()[0] ^ i420->DataV()[0];
    (void)sink;
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  if (size < 1)
    return 0;
  const int codec =
      (data[0] & 1) ? jrtc::kVideoCodecVP8 : jrtc::kVideoCodecH264;
  jrtc::VideoDecoderFactoryInterface* factory =
      jrtc::VideoDecoderFactoryInterface::Get();
  jrtc::VideoCodec settings;
  factory->QueryCodecSettings(codec, &settings);
  jrtc::VideoDecoder* decoder = factory->CreateDecoder(settings);
  DiscardingCallback callback;
  decoder->RegisterDecodeCompleteCallback(&callback);
  decoder->InitDecode(codec, 0, 0, 30);

  base::SimpleTestTickClock clock;
  jrtc::VideoFrameAssembler::Limits limits;
  limits.max_packets = 256;
  limits.max_bytes = 1 << 20;
  jrtc::VideoFrameAssembler assembler(
      &clock,
      [decoder](const jrtc::EncodedImage& image, bool after_loss) {
        decoder->Decode(image, after_loss, 0);
      },
      [] {}, limits);

  size_t offset = 1;
  while (offset + 2 <= size) {
    const size_t length =
        (static_cast<size_t>(data[offset]) << 8) | data[offset + 1];
    offset += 2;
    if (length > size - offset)
      break;
    assembler.InsertPacket(data + offset, length, codec);
    offset += length;
    clock.Advance(base::TimeDelta::FromMilliseconds(10));
  }
  decoder->Release();
  factory->DestroyDecoder(decoder);
  return 0;
}
