// WBPptShapeStorage: one animated shape of a presentation slide, as the
// presentation analyser writes it and the slide renderer reads it, and the
// slide record that follows a slide's shapes. Integers are big-endian,
// floats their IEEE-754 single bits.
#ifndef MEETING_WHITEBOARD_COMMON_WB_PPT_SHAPE_STORAGE_H_
#define MEETING_WHITEBOARD_COMMON_WB_PPT_SHAPE_STORAGE_H_

#include <array>
#include <cstdint>
#include <vector>

#include "core/jbase/byte_stream.h"

namespace wb {

class WBPptShapeStorage {
 public:
  // Flag bits: which point lists follow the record.
  static constexpr uint32_t kFirstPoints = 1;
  static constexpr uint32_t kSecondPoints = 2;

  using PointEntry = std::array<float, 4>;

  WBPptShapeStorage();
  virtual ~WBPptShapeStorage();

  // Writes the record with `imageBytes` as the picture.
  void Write(base::ByteStream& stream) const;
  // Reads a record whose first byte lies at `base_offset` of the slide's
  // data storage: the picture is not copied; `imagePosition` and
  // `imageLength` say where it lies. Lengths and counts are checked against
  // the remaining bytes before anything is reserved.
  void Read(base::ByteStream& stream, int64_t base_offset);

  int32_t imageFormat = -1;
  // PowerPoint's entry-effect or animation-effect numbering.
  int32_t effect = 0;
  int32_t order = -1;
  int32_t mode = 0;
  int32_t attribute = 1;
  float value = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  int64_t imagePosition = 0;
  uint32_t imageLength = 0;
  uint32_t flags = 0;
  std::vector<uint8_t> imageBytes;
  // Each entry travels p0, p2, p1, p3.
  std::vector<PointEntry> firstPoints;
  std::vector<PointEntry> secondPoints;
};

// The record after a slide's shapes: effect, value, then a length and its
// bytes (kept in the slide's data storage; the reader notes where).
struct WBPptSlideRecord {
  void Write(base::ByteStream& stream) const;
  void Read(base::ByteStream& stream, int64_t base_offset);

  uint32_t effect = 0;
  uint32_t value = 0;
  std::vector<uint8_t> bytes;
  int64_t position = 0;
  uint32_t length = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_PPT_SHAPE_STORAGE_H_
