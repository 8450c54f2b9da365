// The mapping between V4L2 pixel format codes and the kit's pixel formats.
#ifndef MEDIA_VIDEO_V4L2_FORMATS_H_
#define MEDIA_VIDEO_V4L2_FORMATS_H_

#include <cstdint>

#include "media/video/video_capture_types.h"

namespace media {

// PIXEL_FORMAT_UNKNOWN for codes capture does not take.
VideoPixelFormat PixelFormatFromV4L2(uint32_t fourcc);
// 0 for formats a V4L2 device does not offer.
uint32_t V4L2FromPixelFormat(VideoPixelFormat format);

}  // namespace media

#endif  // MEDIA_VIDEO_V4L2_FORMATS_H_
