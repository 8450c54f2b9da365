// Test helper: encodes synthetic pictures with a real encoder of the
// process-wide factory and cuts them into RTP packets.
#ifndef CORE_JRTC_RTP_VIDEO_TESTS_SUPPORT_STREAM_SENDER_H_
#define CORE_JRTC_RTP_VIDEO_TESTS_SUPPORT_STREAM_SENDER_H_

#include <memory>
#include <vector>

#include "core/jrtc/api/video_encoder.h"
#include "core/jrtc/rtp_video/video_rtp_packetizer.h"

namespace jrtc {
namespace testing {

class StreamSender : public EncodedImageCallback {
 public:
  StreamSender(int codec_type,
               int width,
               int height,
               int kbps,
               int key_frame_interval);
  ~StreamSender() override;

  // The packets of synthetic picture `index`.
  std::vector<VideoRtpPacket> SendFrame(int index, bool key_frame);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void OnEncodedImage(const EncodedImage* image) override;

  const int width_;
  const int height_;
  VideoEncoder* encoder_;
  VideoRtpPacketizer packetizer_;
  std::vector<VideoRtpPacket> pending_;
};

}  // namespace testing
}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_TESTS_SUPPORT_STREAM_SENDER_H_
