// One encoded media packet as the bundlers and the splitters see it, and the
// reference-counted memory that hands a packet's buffer on without copying.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_MEDIA_PACKET_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_MEDIA_PACKET_H_

#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/ref_counted_memory.h"
#include "core/jbase/copy_on_write_buffer.h"

namespace conf {

struct MediaPacket {
  base::CopyOnWriteBuffer data;
  // For voice packets the packet's length in milliseconds.
  uint8_t tag = 0;
  // The packet is the last one of its frame.
  bool frame_end = false;
  // Decides the frame-bundle form: 0 and 5-16 single, 1-4 grouped.
  int32_t kind = 0;
  uint16_t number = 0;
};

// A packet holding a copy of `size` bytes, with the given tag, end flag,
// kind and number.
MediaPacket CopyMediaPacket(const uint8_t* bytes,
                            size_t size,
                            uint8_t tag,
                            bool frame_end,
                            int32_t kind,
                            uint16_t number);

// Frame-bundle kinds.
inline bool IsSingleFrameKind(int32_t kind) {
  return kind == 0 || (kind >= 5 && kind <= 16);
}
inline bool IsGroupedFrameKind(int32_t kind) {
  return kind >= 1 && kind <= 4;
}

// A readable block over a copy-on-write buffer; shares the buffer's bytes.
class CopyOnWriteBufferMemory : public base::RefCountedMemory {
 public:
  explicit CopyOnWriteBufferMemory(base::CopyOnWriteBuffer buffer)
      : buffer_(std::move(buffer)) {}

  const unsigned char* front() const override { return buffer_.cdata(); }
  size_t size() const override { return buffer_.size(); }

 private:
  ~CopyOnWriteBufferMemory() override = default;

  base::CopyOnWriteBuffer buffer_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_MEDIA_PACKET_H_
