// conf::MediaStream: one encoded video frame of one send layer, as it is
// sent in 972, handed to data callbacks and recorders. The payload is the
// frame bundle of the layer's packets, shared, never copied.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_MEDIA_STREAM_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_MEDIA_STREAM_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace conf {

struct MediaStream {
  // The frame-bundle kind of the packets (5 bits on the wire).
  int32_t frame_tag = 0;
  uint16_t sequence = 0;
  bool key_frame = false;
  // 0 full size, 1 middle, 2 small.
  int32_t layer = 0;
  scoped_refptr<base::RefCountedMemory> payload;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_MEDIA_STREAM_H_
