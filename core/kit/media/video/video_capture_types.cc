/*
 * Turns pixel formats into short names held in string literals, so callers never free the result.
 */
#include "media/video/video_capture_types.h"

namespace media {

const char* VideoPixelFormatToString(VideoPixelFormat format) {
  switch (format) {
    case PIXEL_FORMAT_I420:
      return "I420";
    case PIXEL_FORMAT_YV12:
      return "YV12";
    case PIXEL_FORMAT_NV12:
      return "NV12";
    case PIXEL_FORMAT_NV21:
      return "NV21";
    case PIXEL_FORMAT_UYVY:
      return "UYVY";
    case PIXEL_FORMAT_YUY2:
      return "YUY2";
    case PIXEL_FORMAT_ARGB:
      return "ARGB";
    case PIXEL_FORMAT_RGB24:
      return "RGB24";
    case PIXEL_FORMAT_RGB32:
      return "RGB32";
    case PIXEL_FORMAT_MJPEG:
      return "MJPEG";
    // Takes PIXEL_FORMAT_UNKNOWN and also numbers outside the enum, so the result is never null.
    default:
      return "UNKNOWN";
  }
}

}  // namespace media
