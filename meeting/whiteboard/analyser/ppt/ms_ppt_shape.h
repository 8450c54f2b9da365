// MsPptShape: one animated shape of a slide as its page record carries it:
// its storage (effect, timing, picture and rectangle) and, for text built
// paragraph by paragraph or character by character, the boxes of its parts.
// A headless conversion exposes no animation timeline, so no shape of a
// slide opened on this client is ever recorded: Analyse answers -1.
#ifndef MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SHAPE_H_
#define MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SHAPE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "meeting/whiteboard/common/shape_rect_list.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {

class ExportedPdf;

class MsPptShape {
 public:
  MsPptShape();
  MsPptShape(const MsPptShape&) = delete;
  MsPptShape& operator=(const MsPptShape&) = delete;
  ~MsPptShape();

  // 0 recorded, -1 not: always -1 here (see above).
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
