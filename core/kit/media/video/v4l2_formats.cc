/*
 * Translates pixel formats in both directions by searching one table, where the first match wins.
 */
#include "media/video/v4l2_formats.h"

#include <linux/videodev2.h>

namespace media {

namespace {
struct FormatPair {
  uint32_t fourcc;
  VideoPixelFormat format;
};
// Order matters for the way back: both JPEG codes read as PIXEL_FORMAT_MJPEG, but that format
// yields V4L2_PIX_FMT_MJPEG because it is listed first.
constexpr FormatPair kFormatPairs[] = {
    {V4L2_PIX_FMT_YUV420, PIXEL_FORMAT_I420},
    {V4L2_PIX_FMT_YVU420, PIXEL_FORMAT_YV12},
    {V4L2_PIX_FMT_NV12, PIXEL_FORMAT_NV12},
    {V4L2_PIX_FMT_NV21, PIXEL_FORMAT_NV21},
    {V4L2_PIX_FMT_UYVY, PIXEL_FORMAT_UYVY},
    {V4L2_PIX_FMT_YUYV, PIXEL_FORMAT_YUY2},
    {V4L2_PIX_FMT_RGB24, PIXEL_FORMAT_RGB24},
    {V4L2_PIX_FMT_MJPEG, PIXEL_FORMAT_MJPEG},
    {V4L2_PIX_FMT_JPEG, PIXEL_FORMAT_MJPEG},
};
}  // namespace

VideoPixelFormat PixelFormatFromV4L2(uint32_t fourcc) {
  for (const FormatPair& pair : kFormatPairs) {
    if (pair.fourcc == fourcc)
      return pair.format;
  }
  return PIXEL_FORMAT_UNKNOWN;
}

uint32_t V4L2FromPixelFormat(VideoPixelFormat format) {
  for (const FormatPair& pair : kFormatPairs) {
    if (pair.format == format)
      return pair.fourcc;
  }
  // Reached for PIXEL_FORMAT_ARGB, for example, which has no row.
  return 0;
}

}  // namespace media
