// Values of camera capture: pixel formats, capture formats and parameters,
// and the description of a device.
#ifndef MEDIA_VIDEO_VIDEO_CAPTURE_TYPES_H_
#define MEDIA_VIDEO_VIDEO_CAPTURE_TYPES_H_

#include <string>

#include "gfx/size.h"

namespace media {

// The numbers are explicit and leave gaps (3 to 5, and 11), so they do not suit a densely packed
// array index.
enum VideoPixelFormat {
  PIXEL_FORMAT_UNKNOWN = 0,
  PIXEL_FORMAT_I420 = 1,
  PIXEL_FORMAT_YV12 = 2,
  PIXEL_FORMAT_NV12 = 6,
  PIXEL_FORMAT_NV21 = 7,
  PIXEL_FORMAT_UYVY = 8,
  PIXEL_FORMAT_YUY2 = 9,
  PIXEL_FORMAT_ARGB = 10,
  PIXEL_FORMAT_RGB24 = 12,
  PIXEL_FORMAT_RGB32 = 13,
  PIXEL_FORMAT_MJPEG = 14,
};

const char* VideoPixelFormatToString(VideoPixelFormat format);

struct VideoCaptureFormat {
  VideoCaptureFormat() = default;
  VideoCaptureFormat(const gfx::Size& size, float rate, VideoPixelFormat format)
      : frame_size(size), frame_rate(rate), pixel_format(format) {}

  // Rates are compared exactly, so 29.97 and 30000/1001 count as different formats.
  bool operator==(const VideoCaptureFormat& other) const {
    return frame_size == other.frame_size && frame_rate == other.frame_rate &&
           pixel_format == other.pixel_format;
  }

  gfx::Size frame_size;
  // Frames per second. Zero means no particular rate: capture then does not ask the driver to set
  // one.
  float frame_rate = 0.0f;
  VideoPixelFormat pixel_format = PIXEL_FORMAT_UNKNOWN;
};

struct VideoCaptureParams {
  VideoCaptureFormat requested_format;
};

// Cameras are told apart by device_id, which the factory looks up; two cameras of one model can
// share a display_name.
struct VideoCaptureDeviceDescriptor {
  std::string display_name;
  std::string device_id;  // the device node, e.g. "/dev/video0"
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_CAPTURE_TYPES_H_
