// What the slide reader (slide_reader.py) wrote for one presentation: the
// slide size, and per slide its picture file, its transition and its
// animated shapes with their effects, timing, rectangles, pictures and text
// boxes, as read from its slides.json. Effects and transitions carry the
// application's codes (office_effect_codes.h); 0 where LibreOffice's have
// none.
//
// The folder is the reader's, and what it holds is checked as untrusted
// input: sizes and counts are bounded, picture names are plain names inside
// the folder, and anything malformed fails the whole read.
#ifndef MEETING_WHITEBOARD_ANALYSER_PPT_SLIDE_READER_OUTPUT_H_
#define MEETING_WHITEBOARD_ANALYSER_PPT_SLIDE_READER_OUTPUT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/whiteboard/common/shape_rect_list.h"

namespace wb {

struct ReadShape {
  // The application's advance modes.
  static constexpr int32_t kOnClick = 1;
  static constexpr int32_t kOnTime = 2;

  int32_t effect = 0;
  int32_t order = -1;
  // Whether a later exit effect takes the shape away again.
  bool leaves = false;
  int32_t advanceMode = kOnClick;
  float advanceTime = 0.0f;
  // Seconds the effect lasts, as LibreOffice plays it.
  float duration = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  // The PNG of the shape alone; empty when the reader wrote none.
  base::FilePath picture;
  bool byParagraph = false;
  bool byCharacter = false;
  std::vector<ShapeRectList::Box> paragraphs;
  std::vector<ShapeRectList::Box> characters;
};

struct ReadSlide {
  base::FilePath picture;
  int32_t transition = 0;
  std::vector<ReadShape> shapes;
};

struct ReadPresentation {
  float width = 0.0f;
  float height = 0.0f;
  std::vector<ReadSlide> slides;
};

// Reads |folder|/slides.json; false, with |error| saying why, when it is
// missing, too large or malformed.
bool ReadSlideReaderOutput(const base::FilePath& folder,
                           ReadPresentation* presentation,
                           std::string* error);

// The bytes of a picture the reader wrote, at most |limit| of them; empty
// when it is missing, larger, or cannot be read.
std::vector<uint8_t> ReadPictureFile(const base::FilePath& file, size_t limit);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_PPT_SLIDE_READER_OUTPUT_H_
