// MsPptSlideInfo: what a presentation slide carries besides its shapes:
// its transition, and where its background picture lies in the slide store
// of whoever read it. Read and written as a WBPptSlideRecord (the record's
// effect is the transition, its value the picture kind).
#ifndef MEETING_WHITEBOARD_COMMON_MS_PPT_SLIDE_INFO_H_
#define MEETING_WHITEBOARD_COMMON_MS_PPT_SLIDE_INFO_H_

#include <cstdint>
#include <vector>

#include "core/jbase/byte_stream.h"

namespace wb {

struct MsPptSlideInfo {
  // Writes `bytes` as the picture.
  void Write(base::ByteStream& stream) const;
  // Reads the record; the picture is not copied: `imagePosition` and
  // `imageLength` say where it lies, `base_offset` being where the stream's
  // first byte lies. Throws the stream's exception when the record is cut.
  void Read(base::ByteStream& stream, int64_t base_offset);

  // -1 none, 1 JPEG, 2 PNG, 5 enhanced metafile.
  int32_t imageKind = -1;
  int32_t transition = 0;
  int64_t imagePosition = 0;
  uint32_t imageLength = 0;
  std::vector<uint8_t> bytes;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_MS_PPT_SLIDE_INFO_H_
