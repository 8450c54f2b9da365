#include "core/jrtc/api/codec_values.h"

#include <string>

#include "core/jrtc/api/bitstream_probe.h"
#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/video_codec_type.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(CodecValuesTest, PayloadNamesRoundTrip) {
  struct Case {
    int type;
    const char* name;
  } kCases[] = {{kVideoCodecVP8, "VP8"},
                {kVideoCodecVP9, "VP9"},
                {kVideoCodecH264, "H264"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(std::string(CodecTypeToPayloadString(c.type)), c.name);
    EXPECT_EQ(PayloadStringToCodecType(c.name), c.type);
  }
  EXPECT_EQ(PayloadStringToCodecType("h264"), kVideoCodecH264);
  EXPECT_EQ(PayloadStringToCodecType("AV1X"), kVideoCodecGeneric);
  EXPECT_EQ(PayloadStringToCodecType(nullptr), kVideoCodecGeneric);
  EXPECT_EQ(std::string(CodecTypeToPayloadString(42)), "");
}

TEST(CodecValuesTest, BitrateBoundsGrowWithPictureAndRate) {
  EXPECT_LT(MinBitrate(1280, 720, 30), MaxBitrate(1280, 720, 30));
  EXPECT_GE(MaxBitrate(1280, 720, 30), 1500);
  EXPECT_LT(MaxBitrate(640, 360, 15), MaxBitrate(1280, 720, 15));
  EXPECT_LT(MaxBitrate(1280, 720, 15), MaxBitrate(1280, 720, 30));
  // Degenerate inputs still give usable positive bounds.
  EXPECT_GE(MinBitrate(0, -4, 0), 30);
  EXPECT_LE(MaxBitrate(16384, 16384, 120), 20000);
}

TEST(CodecValuesTest, AlignmentRefusesNonPositiveValues) {
  EXPECT_EQ(GetRequiredResolutionAlignment(), 2);
  SetRequiredResolutionAlignment(16);
  EXPECT_EQ(GetRequiredResolutionAlignment(), 16);
  SetRequiredResolutionAlignment(0);
  EXPECT_EQ(GetRequiredResolutionAlignment(), 16);
  SetRequiredResolutionAlignment(2);
}

TEST(CodecValuesTest, LoadRecognisesTheCodecFromTheBytes) {
  const uint8_t kH264Key[] = {0, 0, 0, 1, 0x67, 0x42, 0, 0, 1, 0x65, 0x88};
  const uint8_t kH264Delta[] = {0, 0, 1, 0x41, 0x9a, 0x02};
  const uint8_t kVp8Key[] = {0x50, 0x42, 0x00, 0x9d, 0x01, 0x2a,
                             0x80, 0x02, 0xe0, 0x01, 0x00};
  const uint8_t kOther[] = {0x12, 0x34, 0x56};
  struct Case {
    const uint8_t* data;
    size_t size;
    int start_type;
    int codec;
    int frame;
  } kCases[] = {
      {kH264Key, sizeof(kH264Key), 0, kVideoCodecH264, kVideoFrameKey},
      {kH264Delta, sizeof(kH264Delta), 0, kVideoCodecH264, kVideoFrameDelta},
      {kVp8Key, sizeof(kVp8Key), 0, kVideoCodecVP8, kVideoFrameKey},
      {kOther, sizeof(kOther), kVideoCodecVP8, kVideoCodecVP8,
       kVideoFrameDelta},
      {kOther, 0, 0, 0, kEmptyFrame},
  };
  for (const Case& c : kCases) {
    EncodedImage* image = EncodedImage::Create(c.start_type);
    image->Load(c.data, c.size);
    EXPECT_EQ(image->codec_type(), c.codec);
    EXPECT_EQ(image->frame_type(), c.frame);
    EXPECT_EQ(image->size(), c.size);
    CopyOnWriteBuffer* bytes = image->GetEncodedBuffer();
    EXPECT_EQ(bytes != nullptr, c.size > 0);
    if (bytes) {
      EXPECT_TRUE(bytes->SharesStorageWith(image->buffer()));
      CopyOnWriteBuffer::Delete(bytes);
    }
    EncodedImage::Delete(image);
  }
}

TEST(CodecValuesTest, ProbesDoNotReadPastShortInput) {
  const uint8_t kShort[] = {0, 0, 1};
  EXPECT_EQ(AnnexBStartCodeLength(kShort, 2), 0u);
  EXPECT_EQ(AnnexBStartCodeLength(kShort, 3), 3u);
  EXPECT_FALSE(H264AnnexBHasIdr(kShort, 3));
  EXPECT_FALSE(IsVp8KeyFrame(kShort, 3));
}

}  // namespace
}  // namespace jrtc
