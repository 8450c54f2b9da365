// Copying and scaling I420 pictures into parts of other I420 pictures, as the
// video mixer composes its cells. Corners are rounded down to even, since a
// chroma sample covers two pixels each way. Both refuse (-1) rectangles that
// do not lie inside their pictures. Stateless; any thread, on buffers the
// caller alone writes.
#ifndef CORE_VV_VIDEO_I420_COMPOSE_H_
#define CORE_VV_VIDEO_I420_COMPOSE_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

// Copies all of `source` into `destination` with its top-left corner at
// (x, y). 0 on success.
int CopyI420Into(const scoped_refptr<I420Buffer>& source,
                 int x,
                 int y,
                 const scoped_refptr<I420Buffer>& destination);

// One I420 picture's planes and size, for ScaleI420Into.
struct I420Planes {
  const uint8_t* y;
  int stride_y;
  const uint8_t* u;
  int stride_u;
  const uint8_t* v;
  int stride_v;
  int width;
  int height;
};

struct MutableI420Planes {
  uint8_t* y;
  int stride_y;
  uint8_t* u;
  int stride_u;
  uint8_t* v;
  int stride_v;
  int width;
  int height;
};

// Scales the source rectangle onto the destination rectangle with the box
// filter. 0 on success.
int ScaleI420Into(const I420Planes& source,
                  int src_x,
                  int src_y,
                  int src_width,
                  int src_height,
                  const MutableI420Planes& destination,
                  int dst_x,
                  int dst_y,
                  int dst_width,
                  int dst_height);

I420Planes PlanesOf(const I420Buffer& buffer);
MutableI420Planes MutablePlanesOf(I420Buffer* buffer);

}  // namespace vv

#endif  // CORE_VV_VIDEO_I420_COMPOSE_H_
