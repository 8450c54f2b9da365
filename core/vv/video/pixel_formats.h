// The two pixel-format numberings that meet in the capture path, the media
// library's video types and the kit's capture pixel formats, and the
// conversion of a captured sample of any supported format into I420.
// Stateless; any thread.
#ifndef CORE_VV_VIDEO_PIXEL_FORMATS_H_
#define CORE_VV_VIDEO_PIXEL_FORMATS_H_

#include <cstddef>
#include <cstdint>

#include "core/vv/video/video_format.h"
#include "gfx/size.h"

namespace vv {

// The kit's capture pixel formats (media::VideoPixelFormat numbering).
enum MediaPixelFormat : int {
  kPixelFormatUnknown = 0,
  kPixelFormatI420 = 1,
  kPixelFormatYV12 = 2,
  kPixelFormatNV12 = 6,
  kPixelFormatNV21 = 7,
  kPixelFormatUYVY = 8,
  kPixelFormatYUY2 = 9,
  kPixelFormatARGB = 10,
  kPixelFormatXRGB = 11,
  kPixelFormatRGB24 = 12,
  kPixelFormatRGB32 = 13,
  kPixelFormatMJPEG = 14,
};

// The media library's video types.
enum JRtcVideoType : int {
  kVideoTypeUnknown = 0,
  kVideoTypeI420 = 1,
  kVideoTypeIYUV = 2,
  kVideoTypeRGB24 = 3,
  kVideoTypeARGB = 5,
  kVideoTypeYUY2 = 9,
  kVideoTypeYV12 = 10,
  kVideoTypeUYVY = 11,
  kVideoTypeMJPEG = 12,
  kVideoTypeNV21 = 13,
  kVideoTypeNV12 = 14,
};

// The kit's capture format (media::VideoCaptureFormat's fields).
struct MediaCaptureFormat {
  gfx::Size frame_size;
  float frame_rate = 0.0f;
  int pixel_format = kPixelFormatUnknown;
};

int ToMediaPixelFormat(int video_type);
int ToJRtcVideoType(int pixel_format);
// Negative sizes become 0.
MediaCaptureFormat ToMediaCaptureFormat(const VideoFormat& format);

// Converts the (crop_x, crop_y, crop_width, crop_height) part of a sample of
// `src_width` x `src_height` pixels of `pixel_format` into the destination
// planes, turned by `rotation_degrees` (90, 180 or 270; anything else turns
// nothing). RGB24 and RGB32 samples have their rows bottom-up. 0 on success;
// -1 for a format without a conversion or a sample shorter than its size
// says; otherwise libyuv's result.
int ConvertToI420(const uint8_t* sample,
                  size_t sample_size,
                  uint8_t* dst_y,
                  int dst_stride_y,
                  uint8_t* dst_u,
                  int dst_stride_u,
                  uint8_t* dst_v,
                  int dst_stride_v,
                  int crop_x,
                  int crop_y,
                  int src_width,
                  int src_height,
                  int crop_width,
                  int crop_height,
                  int rotation_degrees,
                  int pixel_format);

}  // namespace vv

#endif  // CORE_VV_VIDEO_PIXEL_FORMATS_H_
