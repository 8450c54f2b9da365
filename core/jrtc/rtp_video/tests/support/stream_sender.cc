/*
 * Drives a real encoder with synthetic pictures and turns its output into RTP packets. SendFrame
 * empties `pending_` and calls the encoder, whose callback, OnEncodedImage, packetizes each image
 * into `pending_`; SendFrame then hands over what has gathered there.
 */
#include "core/jrtc/rtp_video/tests/support/stream_sender.h"

#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace testing {

StreamSender::StreamSender(int codec_type,
                           int width,
                           int height,
                           int kbps,
                           int key_frame_interval)
    : width_(width),
      height_(height),
      encoder_(nullptr),
      packetizer_(0x1234abcd, 102, 65500, 1200) {
  VideoCodec settings;
  VideoEncoderFactoryInterface* factory = VideoEncoderFactoryInterface::Get();
  EXPECT_TRUE(factory->QueryCodecSettings(codec_type, &settings));
  encoder_ = factory->CreateEncoder(settings, true, 1, 1200);
  EXPECT_TRUE(encoder_);
  encoder_->RegisterEncodeCompleteCallback(this);
  EXPECT_EQ(encoder_->InitEncode(codec_type, width, height, 30, 0, kbps / 2,
                                 kbps, kbps, key_frame_interval),
            kVideoCodecOk);
}

StreamSender::~StreamSender() {
  // The encoder came from the factory, so it goes back there instead of being deleted.
  VideoEncoderFactoryInterface::Get()->DestroyEncoder(encoder_);
}

std::vector<VideoRtpPacket> StreamSender::SendFrame(int index, bool key_frame) {
  // The previous call moved the vector out, which leaves its contents unspecified; clearing makes
  // it usable again.
  pending_.clear();
  encoder_->Encode(MakeSyntheticFrame(width_, height_, index), key_frame);
  // Holds only what the callback delivered before Encode returned.
  return std::move(pending_);
}

// Appends, so several images from one Encode call would all be returned together.
void StreamSender::OnEncodedImage(const EncodedImage* image) {
  auto packets = packetizer_.Packetize(*image);
  for (auto& packet : packets)
    pending_.push_back(std::move(packet));
}

}  // namespace testing
}  // namespace jrtc
