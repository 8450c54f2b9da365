// MsPptSlide: one slide of a presentation opened on this client: its
// animated shapes, its transition and its picture with the animated shapes
// hidden (PNG), as the slide reader found them through LibreOffice's UNO
// interface; or, where that is missing, the page of the presentation's PDF
// export as a still picture with no shapes and transition 0. Written
// as the page record the presentation renderer reads: the shape count, the
// shapes, then a WBPptSlideRecord (effect = transition, value = picture
// kind, bytes = picture). Analyser thread, one slide at a time.
#ifndef MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SLIDE_H_
#define MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SLIDE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "meeting/whiteboard/analyser/ppt/ms_ppt_shape.h"
#include "meeting/whiteboard/common/ms_ppt_slide_info.h"

namespace wb {

class ExportedPdf;
struct ReadSlide;

class MsPptSlide {
 public:
  // The picture kind of a slide exported as PNG.
  static constexpr int32_t kPngPicture = 2;

  MsPptSlide();
  MsPptSlide(const MsPptSlide&) = delete;
  MsPptSlide& operator=(const MsPptSlide&) = delete;
  ~MsPptSlide();

  // Fills the slide from what the slide reader found, |width| x |height|
  // points. 0 when the slide has a picture, -1 when it is empty.
  int Analyse(const ReadSlide& slide, float width, float height);

  // Reads page |slide| of |presentation|, |width| x |height| points. 0 when
  // the slide has a picture, -1 when it is empty. Throws OleError* "FAILED"
  // from "MsPptSlide::Analyse" when the slide does not exist.
  int Analyse(const ExportedPdf& presentation,
              int slide,
              float width,
              float height,
              float reference_width,
              float reference_height);

  // The capacity a caller gives Serialize for this slide.
  size_t BufferCapacity() const;
  // Writes the record into |buffer|; |length| gives its size and receives
  // the bytes written. False when the buffer is too small.
  bool Serialize(uint8_t* buffer, size_t* length) const;

  int32_t width = 0;
  int32_t height = 0;
  MsPptSlideInfo info;
  std::vector<std::unique_ptr<MsPptShape>> shapes;

 private:
  // The slide rendered as PNG at |width| x |height|; sets the picture kind.
  std::vector<uint8_t> SlidePicture(const ExportedPdf& presentation, int slide);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_PPT_MS_PPT_SLIDE_H_
