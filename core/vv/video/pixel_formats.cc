#include "core/vv/video/pixel_formats.h"

#include <libyuv/convert.h>
#include <libyuv/video_common.h>

#include <algorithm>
#include <cstdlib>

namespace vv {

namespace {

struct SampleCode {
  uint32_t fourcc;
  bool bottom_up;
};

// False for a kit format that has no conversion.
bool SampleCodeOf(int pixel_format, SampleCode* code) {
  switch (pixel_format) {
    case kPixelFormatUnknown:
      // Left to libyuv, which refuses it.
      *code = {static_cast<uint32_t>(libyuv::FOURCC_ANY), false};
      return true;
    case kPixelFormatI420:
      *code = {libyuv::FOURCC_I420, false};
      return true;
    case kPixelFormatYV12:
      *code = {libyuv::FOURCC_YV12, false};
      return true;
    case kPixelFormatNV12:
      *code = {libyuv::FOURCC_NV12, false};
      return true;
    case kPixelFormatNV21:
      *code = {libyuv::FOURCC_NV21, false};
      return true;
    case kPixelFormatUYVY:
      *code = {libyuv::FOURCC_UYVY, false};
      return true;
    case kPixelFormatYUY2:
      *code = {libyuv::FOURCC_YUY2, false};
      return true;
    case kPixelFormatARGB:
      *code = {libyuv::FOURCC_ARGB, false};
      return true;
    case kPixelFormatRGB24:
      *code = {libyuv::FOURCC_24BG, true};
      return true;
    case kPixelFormatRGB32:
      *code = {libyuv::FOURCC_ARGB, true};
      return true;
    case kPixelFormatMJPEG:
      *code = {libyuv::FOURCC_MJPG, false};
      return true;
    default:
      return false;
  }
}

// Bytes a raw sample of that size holds; -1 when it is not a raw layout
// (MJPEG is measured by libyuv's decoder, the unknown format refused there).
int64_t RawSampleBytes(int pixel_format, int width, int height) {
  const int64_t w = width;
  const int64_t h = height;
  const int64_t chroma = ((w + 1) / 2) * ((h + 1) / 2);
  switch (pixel_format) {
    case kPixelFormatI420:
    case kPixelFormatYV12:
    case kPixelFormatNV12:
    case kPixelFormatNV21:
      return w * h + 2 * chroma;
    case kPixelFormatUYVY:
    case kPixelFormatYUY2:
      return ((w + 1) / 2) * 4 * h;
    case kPixelFormatARGB:
    case kPixelFormatRGB32:
      return w * 4 * h;
    case kPixelFormatRGB24:
      return w * 3 * h;
    default:
      return -1;
  }
}

libyuv::RotationMode ToRotationMode(int degrees) {
  switch (degrees) {
    case 90:
      return libyuv::kRotate90;
    case 180:
      return libyuv::kRotate180;
    case 270:
      return libyuv::kRotate270;
    default:
      return libyuv::kRotate0;
  }
}

}  // namespace

int ToMediaPixelFormat(int video_type) {
  switch (video_type) {
    case kVideoTypeI420:
    case kVideoTypeIYUV:
      return kPixelFormatI420;
    case kVideoTypeYV12:
      return kPixelFormatYV12;
    case kVideoTypeNV12:
      return kPixelFormatNV12;
    case kVideoTypeNV21:
      return kPixelFormatNV21;
    case kVideoTypeUYVY:
      return kPixelFormatUYVY;
    case kVideoTypeYUY2:
      return kPixelFormatYUY2;
    case kVideoTypeARGB:
      return kPixelFormatARGB;
    case kVideoTypeRGB24:
      return kPixelFormatRGB24;
    case kVideoTypeMJPEG:
      return kPixelFormatMJPEG;
    default:
      return kPixelFormatUnknown;
  }
}

int ToJRtcVideoType(int pixel_format) {
  switch (pixel_format) {
    case kPixelFormatI420:
      return kVideoTypeI420;
    case kPixelFormatYV12:
      return kVideoTypeYV12;
    case kPixelFormatNV12:
      return kVideoTypeNV12;
    case kPixelFormatNV21:
      return kVideoTypeNV21;
    case kPixelFormatUYVY:
      return kVideoTypeUYVY;
    case kPixelFormatYUY2:
      return kVideoTypeYUY2;
    case kPixelFormatARGB:
    case kPixelFormatRGB32:
      return kVideoTypeARGB;
    case kPixelFormatRGB24:
      return kVideoTypeRGB24;
    case kPixelFormatMJPEG:
      return kVideoTypeMJPEG;
    default:
      return kVideoTypeUnknown;
  }
}

MediaCaptureFormat ToMediaCaptureFormat(const VideoFormat& format) {
  MediaCaptureFormat out;
  out.frame_size =
      gfx::Size(std::max(format.width, 0), std::max(format.height, 0));
  out.frame_rate = format.frame_rate;
  out.pixel_format = ToMediaPixelFormat(format.pixel_type);
  return out;
}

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
                  int pixel_format) {
  SampleCode code;
  if (!SampleCodeOf(pixel_format, &code))
    return -1;
  // libyuv trusts the sizes; a short sample from a device must not make it
  // read past the end.
  const int64_t needed =
      RawSampleBytes(pixel_format, src_width, std::abs(src_height));
  if (needed >= 0 && (src_width <= 0 || src_height == 0 || !sample ||
                      static_cast<uint64_t>(needed) > sample_size))
    return -1;
  if (needed >= 0 && (crop_x < 0 || crop_y < 0 || crop_width <= 0 ||
                      crop_height <= 0 || crop_width > src_width - crop_x ||
                      crop_height > std::abs(src_height) - crop_y))
    return -1;
  return libyuv::ConvertToI420(
      sample, sample_size, dst_y, dst_stride_y, dst_u, dst_stride_u, dst_v,
      dst_stride_v, crop_x, crop_y, src_width,
      code.bottom_up ? -src_height : src_height, crop_width, crop_height,
      ToRotationMode(rotation_degrees), code.fourcc);
}

}  // namespace vv
