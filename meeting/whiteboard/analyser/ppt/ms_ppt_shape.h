// MsPptShape: one animated shape of a slide as its page record carries it:
// its storage (effect, timing, picture and rectangle) and, for text built
// paragraph by paragraph or character by character, the boxes of its parts.
// Filled from what the slide reader found for the shape through
// LibreOffice's UNO interface; a slide read from its PDF export only has no
// timeline, so no shape of it is recorded there.
#ifndef MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SHAPE_H_
#define MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SHAPE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "meeting/whiteboard/common/shape_rect_list.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {

class ExportedPdf;
struct ReadShape;

class MsPptShape {
 public:
  MsPptShape();
  MsPptShape(const MsPptShape&) = delete;
  MsPptShape& operator=(const MsPptShape&) = delete;
  ~MsPptShape();

  // The largest shape picture taken.
  static constexpr size_t kMaxPictureBytes = 64u << 20;

  // 0 recorded, -1 not: the shape's effect code is 0 or not one the player
  // plays (the storage's code then becomes 0), or its picture is missing.
  // The rectangle is clamped to the slide, |slide_width| x |slide_height|.
  int Analyse(const ReadShape& shape, float slide_width, float slide_height);

  // Always -1: the PDF export carries no animation.
  int Analyse(const ExportedPdf& presentation,
              int slide,
              float slide_width,
              float slide_height,
              float reference_width,
              float reference_height);

  // Writes the record (the storage's fields, the paragraph boxes as its
  // first point list and the character boxes as its second) into |buffer|;
  // |length| gives its size and receives the bytes written. False, writing
  // nothing usable, when the buffer is too small.
  bool Serialize(uint8_t* buffer, size_t* length) const;
  // The bytes Serialize writes.
  size_t SerializedSize() const;

  // The application's entry-effect codes the renderer plays.
  static bool IsSupportedEffect(int code);

  std::unique_ptr<WBPptShapeStorage> storage;
  std::unique_ptr<ShapeRectList> paragraphs;
  std::unique_ptr<ShapeRectList> characters;

 private:
  // The storage with the lists as its point lists and its flags set.
  WBPptShapeStorage Record() const;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SHAPE_H_
