// The frame bundle: the packets of one video frame collected into one
// data-channel message body, and the split of such a body back into packets.
// A bundler belongs to one stream's sending thread; not thread-safe.
//
// Body of a grouped kind (1-4): the packet count (u16 big-endian), then per
// packet its size (u16 big-endian), its number (u16 big-endian) and its
// bytes. A single kind (0, 5-16) travels as the frame's last packet alone.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_FRAME_BUNDLER_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_FRAME_BUNDLER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/circular_deque.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "meeting/conference/common/media_data/media_packet.h"

namespace conf {

class FrameBundler {
 public:
  // A frame that never gets its last packet is not kept for ever: beyond
  // these bounds the unfinished packets are dropped and collecting starts
  // again with the new packet.
  static constexpr size_t kMaxFramePackets = 4096;
  static constexpr int64_t kMaxFrameBytes = 16 * 1024 * 1024;

  FrameBundler();
  FrameBundler(const FrameBundler&) = delete;
  FrameBundler& operator=(const FrameBundler&) = delete;
  ~FrameBundler();

  // 1 when the packet completed the frame, 0 when more are expected, -1
  // when the bundler already holds a complete frame or a grouped packet is
  // larger than its 16-bit size field holds (the packet is released; after
  // the former the caller discards the bundler).
  int32_t Add(MediaPacket packet);

  // The body of the completed frame, or null. The caller discards the
  // bundler afterwards and reads last_tag(), last_number() and frame_kind()
  // for the message header.
  scoped_refptr<base::RefCountedMemory> Take();

  uint8_t last_tag() const { return last_tag_; }
  int32_t last_number() const { return last_number_; }
  std::optional<int32_t> frame_kind() const { return frame_kind_; }
  int64_t total() const { return total_; }
  size_t queued() const { return queue_.size(); }

 private:
  void Drop();

  uint8_t last_tag_ = 0;
  int64_t total_ = 0;
  int32_t last_number_ = 0;
  std::optional<int32_t> frame_kind_;
  base::circular_deque<MediaPacket> queue_;
};

// One packet of a frame-bundle body, its bytes inside the body.
struct FramePacketView {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  bool frame_end = false;
  uint16_t number = 0;
};

// The packets of a frame-bundle body received with the message header's
// kind and number, as views into `body` (valid as long as it is), in
// `packets`, replacing what it held. A malformed body, a count of 0 and a
// kind that is neither single nor grouped give an empty list.
void ReadFrameBundle(size_t size,
                     int32_t kind,
                     uint16_t number,
                     const uint8_t* body,
                     std::vector<FramePacketView>* packets);

// The packets of a frame-bundle body received with the message header's
// kind, number and tag, copied out of the body. A malformed body, a count of 0
// and a kind that is neither single nor grouped give an empty list.
base::circular_deque<MediaPacket> SplitFrameBundle(size_t size,
                                                   int32_t kind,
                                                   uint16_t number,
                                                   uint8_t tag,
                                                   const uint8_t* body);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_FRAME_BUNDLER_H_
