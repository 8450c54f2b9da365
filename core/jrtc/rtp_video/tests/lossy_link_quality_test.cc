// The whole video path over a bad link: encode a 720p sequence at
// 1.5 Mbit/s, packetise, reorder and lose packets, reassemble, decode, and
// compare with the pictures that went in.
#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/jrtc/api/video_decoder_factory.h"
#include "core/jrtc/rtp_video/tests/support/stream_sender.h"
#include "core/jrtc/rtp_video/video_frame_assembler.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

class PsnrCollector : public DecodedImageCallback {
 public:
  int OnDecodedImage(VideoFrame& frame) override {
    // 3000 ticks of the 90 kHz clock per picture at 30 frames a second.
    const int index = static_cast<int>((frame.rtp_timestamp() + 1500) / 3000);
    auto original = testing::MakeSyntheticPicture(1280, 720, index);
    psnr[index] =
        testing::I420Psnr(*original, *frame.video_frame_buffer()->GetI420());
    return 0;
  }
  std::map<int, double> psnr;
};

TEST(LossyLinkQualityTest, Sequence720pKeepsQualityThroughReorderAndLoss) {
  struct Case {
    int codec;
    const char* name;
  } kCases[] = {{kVideoCodecH264, "H.264"}, {kVideoCodecVP8, "VP8"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    constexpr int kFrames = 90;
    constexpr int kLostFrames[] = {25, 60};
    testing::StreamSender sender(c.codec, 1280, 720, 1500, 1000);

    VideoDecoderFactoryInterface* factory = VideoDecoderFactoryInterface::Get();
    VideoCodec settings;
    ASSERT_TRUE(factory->QueryCodecSettings(c.codec, &settings));
    VideoDecoder* decoder = factory->CreateDecoder(settings);
    ASSERT_TRUE(decoder);
    PsnrCollector collector;
    decoder->RegisterDecodeCompleteCallback(&collector);
    ASSERT_EQ(decoder->InitDecode(c.codec, 0, 0, 30), kVideoCodecOk);

    base::SimpleTestTickClock clock;
    bool key_requested = false;
    int key_requests = 0;
    VideoFrameAssembler assembler(
        &clock,
        [&](const EncodedImage& image, bool after_loss) {
          decoder->Decode(image, after_loss, 0);
        },
        [&] {
          key_requested = true;
          ++key_requests;
        });

    std::mt19937 random(7);
    size_t bytes_sent = 0;
    std::vector<VideoRtpPacket> in_flight;
    for (int i = 0; i < kFrames; ++i) {
      auto packets = sender.SendFrame(i, std::exchange(key_requested, false));
      for (const auto& packet : packets)
        bytes_sent += packet.packet.size();
      if (std::find(std::begin(kLostFrames), std::end(kLostFrames), i) !=
          std::end(kLostFrames)) {
        packets.erase(packets.begin() + packets.size() / 2);
      }
      // Packets of neighbouring pictures overtake each other.
      in_flight.insert(in_flight.end(), packets.begin(), packets.end());
      for (size_t k = 0; k + 1 < in_flight.size(); ++k) {
        if (random() % 4 == 0)
          std::swap(in_flight[k], in_flight[k + 1]);
      }
      // Hold back the last packet for the next round.
      const size_t send = in_flight.size() > 1 ? in_flight.size() - 1 : 0;
      for (size_t k = 0; k < send; ++k)
        assembler.InsertPacket(in_flight[k].packet.data(),
                               in_flight[k].packet.size(), c.codec);
      in_flight.erase(in_flight.begin(), in_flight.begin() + send);
      clock.Advance(base::TimeDelta::FromMilliseconds(33));
    }
    for (const auto& packet : in_flight)
      assembler.InsertPacket(packet.packet.data(), packet.packet.size(),
                             c.codec);

    // About the target rate (key frames included).
    const double kbps = bytes_sent * 8.0 / (kFrames / 30.0) / 1000.0;
    EXPECT_LT(kbps, 1500 * 1.3);
    // Each loss was noticed and answered with a key frame.
    EXPECT_GE(key_requests, 2);
    EXPECT_LE(key_requests, 4);
    // Most pictures came out; the ones after each loss until the key frame
    // did not.
    EXPECT_GE(collector.psnr.size(), static_cast<size_t>(kFrames * 3 / 4));
    EXPECT_LT(collector.psnr.size(), static_cast<size_t>(kFrames));
    double total = 0;
    for (const auto& [index, value] : collector.psnr)
      total += value;
    const double mean = total / collector.psnr.size();
    EXPECT_GE(mean, 35.0);
    RecordProperty(std::string(c.name) + "_mean_psnr", std::to_string(mean));
    factory->DestroyDecoder(decoder);
  }
}

}  // namespace
}  // namespace jrtc
