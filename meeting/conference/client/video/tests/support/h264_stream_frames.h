// Frames of one H.264 video stream as the room carries them (frame bundles
// of the engine's RTP packets), made from Annex B access units the way a
// sender's layer makes them.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_H264_STREAM_FRAMES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_H264_STREAM_FRAMES_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "meeting/conference/client/video/media_stream.h"

namespace jrtc {
class VideoRtpPacketizer;
}  // namespace jrtc

namespace conf {

class H264StreamFrames {
 public:
  // `max_packet_size` small enough makes a picture several packets.
  explicit H264StreamFrames(size_t max_packet_size = 1200);
  ~H264StreamFrames();

  // The bundle of one access unit with its 90 kHz timestamp.
  MediaStream Frame(const std::vector<uint8_t>& access_unit,
                    bool key,
                    uint32_t rtp_timestamp,
                    uint16_t sequence,
                    int32_t layer = 0);

  // A small access unit that is not a real picture: parameter sets and an
  // IDR slice for a key frame, a non-IDR slice otherwise, `size` bytes of
  // slice data all `fill`.
  static std::vector<uint8_t> SyntheticAccessUnit(bool key,
                                                  uint8_t fill,
                                                  size_t size = 16);

 private:
  std::unique_ptr<jrtc::VideoRtpPacketizer> packetizer_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_H264_STREAM_FRAMES_H_
