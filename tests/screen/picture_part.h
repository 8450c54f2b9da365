// A part of a picture of the screen, such as the place of one window's
// video area, copied out so that its blocks are counted on their own.
#ifndef TESTS_SCREEN_PICTURE_PART_H_
#define TESTS_SCREEN_PICTURE_PART_H_

#include "base/ref_counted.h"
#include "core/vv/video/video_frame_buffer.h"

namespace screen {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A copy of the part of `picture` inside `rect`, cut to the picture and
// shrunk to even edges (the chroma planes hold one sample per 2 x 2
// pixels, so a part starting at an odd pixel would take in its
// neighbour's colour). Null when nothing is left.
scoped_refptr<vv::I420Buffer> CutPicture(const vv::I420Buffer& picture,
                                         PictureRect rect);

}  // namespace screen

#endif  // TESTS_SCREEN_PICTURE_PART_H_
