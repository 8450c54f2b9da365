// Encoders and decoders of the process-wide factories, run on real codecs.
#include <memory>
#include <vector>

#include "core/jrtc/api/video_decoder_factory.h"
#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/codecs/codec_defaults.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// Keeps copies of the images, because the encoders pass a pointer to a local object that is gone
// after the callback returns.
class CollectingEncodedCallback : public EncodedImageCallback {
 public:
  void OnEncodedImage(const EncodedImage* image) override {
    images.push_back(*image);
  }
  void OnDroppedFrame() override { ++dropped; }
  std::vector<EncodedImage> images;
  int dropped = 0;
};

class CollectingDecodedCallback : public DecodedImageCallback {
 public:
  int OnDecodedImage(VideoFrame& frame) override {
    frames.push_back(frame);
    return 0;
  }
  std::vector<VideoFrame> frames;
};

// Encoders go back to the factory that made them instead of through delete. unique_ptr skips the
// deleter for null, so a refused creation needs no special care.
struct EncoderDeleter {
  void operator()(VideoEncoder* encoder) const {
    VideoEncoderFactoryInterface::Get()->DestroyEncoder(encoder);
  }
};
struct DecoderDeleter {
  void operator()(VideoDecoder* decoder) const {
    VideoDecoderFactoryInterface::Get()->DestroyDecoder(decoder);
  }
};
using EncoderPtr = std::unique_ptr<VideoEncoder, EncoderDeleter>;
using DecoderPtr = std::unique_ptr<VideoDecoder, DecoderDeleter>;

// Gives null when the factory does not know the type. The result still needs InitEncode before it
// can encode.
EncoderPtr MakeEncoder(int type) {
  VideoCodec settings;
  if (!VideoEncoderFactoryInterface::Get()->QueryCodecSettings(type, &settings))
    return nullptr;
  return EncoderPtr(VideoEncoderFactoryInterface::Get()->CreateEncoder(
      settings, true, 1, 1200));
}

DecoderPtr MakeDecoder(int type) {
  VideoCodec settings;
  if (!VideoDecoderFactoryInterface::Get()->QueryCodecSettings(type, &settings))
    return nullptr;
  return DecoderPtr(
      VideoDecoderFactoryInterface::Get()->CreateDecoder(settings));
}

constexpr int kCodecTypes[] = {kVideoCodecH264, kVideoCodecVP8};

// Unsupported types must fail at both steps: the settings query, and creation with the type
// written in by hand. The order of the supported list is checked as well, with H.264 profile 0
// ahead of profile 1 and VP8 last.
TEST(CodecRoundTripTest, FactoriesOfferH264AndVp8Only) {
  for (int type : {int{kVideoCodecGeneric}, int{kVideoCodecVP9}, 17}) {
    VideoCodec settings;
    EXPECT_FALSE(VideoEncoderFactoryInterface::Get()->QueryCodecSettings(
        type, &settings));
    settings.type = type;
    EXPECT_EQ(VideoEncoderFactoryInterface::Get()->CreateEncoder(settings, true,
                                                                 1, 1200),
              nullptr);
    EXPECT_EQ(VideoDecoderFactoryInterface::Get()->CreateDecoder(settings),
              nullptr);
  }
  const auto codecs = SupportedVideoCodecs();
  ASSERT_EQ(codecs.size(), 3u);
  EXPECT_EQ(codecs[0].type, kVideoCodecH264);
  EXPECT_EQ(codecs[0].settings.profile, 0);
  EXPECT_EQ(codecs[1].settings.profile, 1);
  EXPECT_EQ(codecs[2].type, kVideoCodecVP8);
}

// Sends 20 frames through each codec and compares the decoded pictures with freshly made
// originals. Encoding finishes before decoding starts, so the collected images must stay valid on
// their own.
TEST(CodecRoundTripTest, EncodesAndDecodesWithGoodQuality) {
  for (int type : kCodecTypes) {
    SCOPED_TRACE(type);
    EncoderPtr encoder = MakeEncoder(type);
    DecoderPtr decoder = MakeDecoder(type);
    ASSERT_TRUE(encoder && decoder);
    CollectingEncodedCallback encoded;
    CollectingDecodedCallback decoded;
    encoder->RegisterEncodeCompleteCallback(&encoded);
    decoder->RegisterDecodeCompleteCallback(&decoded);
    ASSERT_EQ(encoder->InitEncode(type, 320, 240, 30, 0, 100, 1500, 800, 300),
              kVideoCodecOk);
    // With a size of 0 x 0 the decoder has to take the dimensions from the stream.
    ASSERT_EQ(decoder->InitDecode(type, 0, 0, 30), kVideoCodecOk);
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i)
      ASSERT_EQ(
          encoder->Encode(testing::MakeSyntheticFrame(320, 240, i), false),
          kVideoCodecOk);
    // One image per frame, without any flush, shows that the encoder holds no frames back.
    ASSERT_EQ(encoded.images.size(), static_cast<size_t>(kFrames));
    EXPECT_TRUE(encoded.images[0].is_key_frame());
    // The key frame interval of 300 lies far beyond the 20 frames, so only the first may be a key
    // frame.
    for (int i = 1; i < kFrames; ++i)
      EXPECT_FALSE(encoded.images[i].is_key_frame()) << i;
    for (int i = 0; i < kFrames; ++i) {
      const EncodedImage& image = encoded.images[i];
      EXPECT_EQ(image.codec_type(), type);
      EXPECT_EQ(image.width(), 320);
      // At 30 frames per second the 90 kHz clock advances 90000 / 30 = 3000 ticks per frame.
      EXPECT_EQ(image.rtp_timestamp(), static_cast<uint32_t>(i * 3000));
      // Each image gets its own render time, so a picture delivered with the times of another
      // would show up below: image 5 is given 1005 ms and must come out at 1005000 us.
      ASSERT_EQ(decoder->Decode(image, false, 1000 + i), kVideoCodecOk);
    }
    ASSERT_EQ(decoded.frames.size(), static_cast<size_t>(kFrames));
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
      auto original = testing::MakeSyntheticPicture(320, 240, i);
      const auto& frame = decoded.frames[i];
      EXPECT_EQ(frame.timestamp_us(), (1000 + i) * 1000);
      EXPECT_EQ(frame.rtp_timestamp(), static_cast<uint32_t>(i * 3000));
      total +=
          testing::I420Psnr(*original, *frame.video_frame_buffer()->GetI420());
    }
    // The limit applies to the mean PSNR in dB over all 20 frames, so a single frame may fall
    // below it.
    EXPECT_GT(total / kFrames, 33.0);
  }
}

// Checks that a requested key frame comes out at the requested frame, that periodic ones keep to
// the interval, and that decoding can begin at a key frame other than the first.
TEST(CodecRoundTripTest, KeyFramesOnRequestAndPeriodically) {
  for (int type : kCodecTypes) {
    SCOPED_TRACE(type);
    EncoderPtr encoder = MakeEncoder(type);
    CollectingEncodedCallback encoded;
    encoder->RegisterEncodeCompleteCallback(&encoded);
    // Periodic key frames every 10 frames.
    ASSERT_EQ(encoder->InitEncode(type, 160, 120, 30, 0, 50, 500, 300, 10),
              kVideoCodecOk);
    for (int i = 0; i < 25; ++i)
      encoder->Encode(testing::MakeSyntheticFrame(160, 120, i), i == 4);
    ASSERT_EQ(encoded.images.size(), 25u);
    std::vector<int> keys;
    for (int i = 0; i < 25; ++i)
      if (encoded.images[i].is_key_frame())
        keys.push_back(i);
    // Frame 0, the request at 4 and an interval of 10 force a third key frame by frame 14 at the
    // latest.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(keys[1], 4);  // the request
    // A periodic key frame follows within the interval.
    for (size_t k = 1; k < keys.size(); ++k)
      EXPECT_LE(keys[k] - keys[k - 1], 10);
    // A key frame alone starts a decodable stream.
    DecoderPtr decoder = MakeDecoder(type);
    CollectingDecodedCallback decoded;
    decoder->RegisterDecodeCompleteCallback(&decoded);
    decoder->InitDecode(type, 0, 0, 30);
    // Frames 0 to 3 never reach this decoder. Starting at frame 4, it must still return 25 - 4 =
    // 21 pictures.
    for (int i = keys[1]; i < 25; ++i)
      EXPECT_EQ(decoder->Decode(encoded.images[i], i == keys[1], i),
                kVideoCodecOk);
    EXPECT_EQ(decoded.frames.size(), static_cast<size_t>(25 - keys[1]));
  }
}

// Encodes the same pictures at two targets and measures the rate from the image sizes. The bound
// is one-sided, since easy pictures may need less than the target; the final comparison shows that
// the higher target really spends more.
TEST(CodecRoundTripTest, RateControlFollowsTheTarget) {
  for (int type : kCodecTypes) {
    SCOPED_TRACE(type);
    struct Case {
      int kbps;
    } kCases[] = {{150}, {600}};
    std::vector<double> measured;
    for (const Case& c : kCases) {
      EncoderPtr encoder = MakeEncoder(type);
      CollectingEncodedCallback encoded;
      encoder->RegisterEncodeCompleteCallback(&encoded);
      ASSERT_EQ(encoder->InitEncode(type, 320, 240, 30, 0, 50, 2000, 1000, 300),
                kVideoCodecOk);
      // Set before the first frame, so the new target governs the whole measurement.
      EXPECT_EQ(encoder->SetRates(c.kbps, 30), kVideoCodecOk);
      constexpr int kFrames = 60;
      for (int i = 0; i < kFrames; ++i)
        encoder->Encode(testing::MakeSyntheticFrame(320, 240, i), false);
      size_t bytes = 0;
      for (size_t i = 1; i < encoded.images.size(); ++i)  // skip the key frame
        bytes += encoded.images[i].size();
      // The first image is left out of the bytes, so its frame is left out of the time too: 59 /
      // 30 is about 1.97 seconds. 36875 bytes over that time would be 150 kbps.
      const double kbps = bytes * 8.0 / ((kFrames - 1) / 30.0) / 1000.0;
      measured.push_back(kbps);
      // The limits come to 225 kbps for the 150 target and 900 for the 600 one.
      EXPECT_LT(kbps, c.kbps * 1.5);
    }
    EXPECT_LT(measured[0], measured[1]);
  }
}

// Walks one encoder and one decoder through calls that must be refused, then checks that both
// still work. The order matters: the first calls must come before any successful initialization.
TEST(CodecRoundTripTest, ErrorsAndOtherSizes) {
  for (int type : kCodecTypes) {
    SCOPED_TRACE(type);
    EncoderPtr encoder = MakeEncoder(type);
    CollectingEncodedCallback encoded;
    encoder->RegisterEncodeCompleteCallback(&encoded);
    EXPECT_EQ(encoder->Encode(testing::MakeSyntheticFrame(64, 64, 0), false),
              kVideoCodecUninitialized);
    EXPECT_EQ(encoder->SetRates(100, 30), kVideoCodecUninitialized);
    // A width of 0 fails the size check, and the next call fails on its codec type; neither may
    // prevent the valid InitEncode that follows.
    EXPECT_EQ(encoder->InitEncode(type, 0, 240, 30, 0, 50, 500, 300, 0),
              kVideoCodecErrParameter);
    EXPECT_EQ(
        encoder->InitEncode(kVideoCodecGeneric, 64, 64, 30, 0, 50, 500, 300, 0),
        kVideoCodecErrParameter);
    ASSERT_EQ(encoder->InitEncode(type, 128, 96, 30, 0, 50, 500, 300, 0),
              kVideoCodecOk);
    // A default frame has no picture to prepare, so it is refused before it reaches the codec.
    EXPECT_EQ(encoder->Encode(VideoFrame(), false), kVideoCodecErrParameter);
    // A frame of another size is scaled to the configured one.
    EXPECT_EQ(encoder->Encode(testing::MakeSyntheticFrame(200, 100, 0), true),
              kVideoCodecOk);
    // Exactly one image, so the refused calls above reported nothing.
    ASSERT_EQ(encoded.images.size(), 1u);
    EXPECT_EQ(encoded.images[0].width(), 128);

    DecoderPtr decoder = MakeDecoder(type);
    CollectingDecodedCallback decoded;
    decoder->RegisterDecodeCompleteCallback(&decoded);
    EXPECT_EQ(decoder->Decode(encoded.images[0], false, 0),
              kVideoCodecUninitialized);
    EXPECT_EQ(decoder->InitDecode(kVideoCodecVP9, 0, 0, 30),
              kVideoCodecErrParameter);
    ASSERT_EQ(decoder->InitDecode(type, 0, 0, 30), kVideoCodecOk);
    EncodedImage garbage(type);
    const uint8_t kJunk[] = {0, 0, 1, 0x65, 0xff, 0x13, 0x77, 0x00, 0x01};
    garbage.set_buffer(CopyOnWriteBuffer(kJunk, sizeof(kJunk)));
    decoder->Decode(garbage, false, 0);  // refused or ignored, never a frame
    EXPECT_TRUE(decoded.frames.empty());
    // An image without bytes is refused before FFmpeg sees it, where an empty packet would mean
    // the end of the stream.
    EXPECT_EQ(decoder->Decode(EncodedImage(type), false, 0),
              kVideoCodecErrParameter);
    // The decoder still works after the junk.
    EXPECT_EQ(decoder->Decode(encoded.images[0], true, 0), kVideoCodecOk);
    // Only the valid key frame has produced a picture, at the encoder's configured size and not at
    // the 200 x 100 of the source.
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.frames[0].width(), 128);
    EXPECT_EQ(decoded.frames[0].height(), 96);
  }
}

}  // namespace
}  // namespace jrtc
