// A picture size in pixels.
#ifndef CORE_VV_VIDEO_VIDEO_SIZE_H_
#define CORE_VV_VIDEO_VIDEO_SIZE_H_

namespace vv {

struct VideoSize {
  int width = 0;
  int height = 0;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SIZE_H_
