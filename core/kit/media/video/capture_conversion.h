// Conversion of a captured sample of any supported pixel format to I420:
// packed and semi-planar YUV through libyuv, MJPEG through libjpeg-turbo.
// Stateless; any thread.
#ifndef MEDIA_VIDEO_CAPTURE_CONVERSION_H_
#define MEDIA_VIDEO_CAPTURE_CONVERSION_H_

#include <cstddef>
#include <cstdint>

#include "media/video/video_capture_types.h"

namespace media {

struct I420Planes {
  uint8_t* y;
  int stride_y;
  uint8_t* u;
  int stride_u;
  uint8_t* v;
  int stride_v;
};

// Converts `sample` (`size` bytes of a `width` x `height` picture in
// `format`) into `out`, which holds a picture of the same size. Returns
// false for an unsupported format, a sample too short for its size, or an
// MJPEG picture that does not decode to that size.
bool ConvertCapturedSampleToI420(const uint8_t* sample,
                                 size_t size,
                                 VideoPixelFormat format,
                                 int width,
                                 int height,
                                 const I420Planes& out);

// Bytes a sample of the format needs at least (0 for MJPEG, whose size
// varies, and for unknown formats).
size_t MinimumSampleSize(VideoPixelFormat format, int width, int height);

}  // namespace media

#endif  // MEDIA_VIDEO_CAPTURE_CONVERSION_H_
