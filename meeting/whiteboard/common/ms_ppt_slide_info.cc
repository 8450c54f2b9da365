/*
 * Converts a slide's fields to and from a WBPptSlideRecord, which does the stream work. Signed
 * fields are cast to unsigned and back, so an imageKind of -1 is handed over as 0xFFFFFFFF.
 */
#include "meeting/whiteboard/common/ms_ppt_slide_info.h"

#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {

void MsPptSlideInfo::Write(base::ByteStream& stream) const {
  WBPptSlideRecord record;
  record.effect = static_cast<uint32_t>(transition);
  record.value = static_cast<uint32_t>(imageKind);
  record.bytes = bytes;
  record.Write(stream);
}

void MsPptSlideInfo::Read(base::ByteStream& stream, int64_t base_offset) {
  WBPptSlideRecord record;
  record.Read(stream, base_offset);
  transition = static_cast<int32_t>(record.effect);
  imageKind = static_cast<int32_t>(record.value);
  imagePosition = record.position;
  imageLength = record.length;
}

}  // namespace wb
