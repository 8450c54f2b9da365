// conf::VideoPacketStore: the encoded frames of one stream since its last
// key frame, so that a recorder that joins mid-stream can begin with a
// picture that decodes.
//
// Bounded: it holds at most kMaxFrames frames and kMaxBytes payload bytes.
// A frame that would go past either bound empties the store (a group
// without its key frame is of no use) and the store stays empty until the
// next key frame; a frame larger than kMaxBytes is never kept. Frames
// before the first key frame are not kept either.
//
// Not locked: its owner serialises the calls.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PACKET_STORE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PACKET_STORE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "meeting/conference/client/common/single_point_record_interfaces.h"

namespace conf {

class VideoPacketStore {
 public:
  // About 20 s of a 30 fps stream, and room for a long group of pictures
  // at a high rate.
  static constexpr size_t kMaxFrames = 600;
  static constexpr size_t kMaxBytes = 16 * 1024 * 1024;

  VideoPacketStore();
  VideoPacketStore(const VideoPacketStore&) = delete;
  VideoPacketStore& operator=(const VideoPacketStore&) = delete;
  ~VideoPacketStore();

  // True when the frame was kept, with the 8-byte records that came with it.
  bool Add(const vv::EncodedVideoFrame& frame,
           const std::vector<uint64_t>& records = {});
  void Clear();

  // From the last key frame on, oldest first.
  const std::deque<vv::EncodedVideoFrame>& frames() const { return frames_; }
  // The records of frames()[i], in the same order.
  const std::deque<std::vector<uint64_t>>& records() const { return records_; }
  size_t bytes() const { return bytes_; }

 private:
  std::deque<vv::EncodedVideoFrame> frames_;
  std::deque<std::vector<uint64_t>> records_;
  size_t bytes_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PACKET_STORE_H_
