/*
 * Checks the conversion of captured samples to I420 by a round trip. A synthetic picture is packed
 * into a capture format with libyuv, or compressed with libjpeg-turbo, then converted back and
 * compared with the original by PSNR. Samples that are too short, of the wrong size, damaged or of
 * unknown format must be refused.
 */
#include "media/video/capture_conversion.h"

#include <turbojpeg.h>

#include <vector>

#include "gtest/gtest.h"
#include "libyuv/compare.h"
#include "libyuv/convert_argb.h"
#include "libyuv/convert_from.h"
#include "libyuv/convert_from_argb.h"
#include "libyuv/planar_functions.h"

namespace media {
namespace {

// Both sides are even, so a chroma plane is exactly 32 by 24, a quarter of the 3,072 luma bytes,
// and the helpers below can halve without rounding up.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

struct Picture {
  Picture() : y(kWidth * kHeight), u(kWidth * kHeight / 4), v(u.size()) {}
  // The pointers lead into this picture's own vectors, so they hold as long as it lives and its
  // vectors are not resized.
  I420Planes planes() {
    return {y.data(), kWidth, u.data(), kWidth / 2, v.data(), kWidth / 2};
  }
  // The order matters: v takes its size from u, which must be initialized before it.
  std::vector<uint8_t> y, u, v;
};

// Luma runs from 40 to 40 + 126 + 47 = 213, so no value wraps in a byte. U spans 100 to 131 and V
// 127 to 150 with different periods, so swapped chroma planes would show in the comparison.
Picture Pattern() {
  Picture picture;
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col)
      picture.y[row * kWidth + col] = static_cast<uint8_t>(40 + col * 2 + row);
  for (size_t i = 0; i < picture.u.size(); ++i) {
    picture.u[i] = static_cast<uint8_t>(100 + i % 32);
    picture.v[i] = static_cast<uint8_t>(150 - i % 24);
  }
  return picture;
}

// One figure over all three planes. libyuv caps it at 128 for equal pictures; a single byte off by
// one among the 4,608 gives about 85, so a floor of 100 accepts exact copies alone.
double Psnr(const Picture& a, const Picture& b) {
  return libyuv::I420Psnr(a.y.data(), kWidth, a.u.data(), kWidth / 2,
                          a.v.data(), kWidth / 2, b.y.data(), kWidth,
                          b.u.data(), kWidth / 2, b.v.data(), kWidth / 2,
                          kWidth, kHeight);
}

// The pattern as a sample of `format`.
std::vector<uint8_t> Sample(VideoPixelFormat format, const Picture& p) {
  const int w = kWidth, h = kHeight, cw = kWidth / 2;
  // The offsets below assume planes packed without padding: for I420, luma at 0, U at 3,072 and V
  // at 3,072 * 5 / 4 = 3,840, ending at 4,608.
  std::vector<uint8_t> out(MinimumSampleSize(format, w, h));
  switch (format) {
    case PIXEL_FORMAT_I420:
      libyuv::I420Copy(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                       out.data(), w, out.data() + w * h, cw,
                       out.data() + w * h * 5 / 4, cw, w, h);
      break;
    case PIXEL_FORMAT_YV12:
      // Same layout as I420 with the chroma planes exchanged: V comes first, at 3,072, and U
      // follows at 3,840.
      libyuv::I420Copy(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                       out.data(), w, out.data() + w * h * 5 / 4, cw,
                       out.data() + w * h, cw, w, h);
      break;
    case PIXEL_FORMAT_NV12:
      libyuv::I420ToNV12(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                         out.data(), w, out.data() + w * h, w, w, h);
      break;
    case PIXEL_FORMAT_NV21:
      libyuv::I420ToNV21(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                         out.data(), w, out.data() + w * h, w, w, h);
      break;
    case PIXEL_FORMAT_YUY2:
      // Two bytes a pixel. Each chroma row serves two picture rows, so going back to I420 can
      // restore it exactly.
      libyuv::I420ToYUY2(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                         out.data(), w * 2, w, h);
      break;
    case PIXEL_FORMAT_UYVY:
      libyuv::I420ToUYVY(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                         out.data(), w * 2, w, h);
      break;
    case PIXEL_FORMAT_ARGB:
      // The trip through RGB rounds the values and resamples the chroma, which is why the test
      // asks for 35 dB here and not for equality.
      libyuv::I420ToARGB(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                         out.data(), w * 4, w, h);
      break;
    case PIXEL_FORMAT_RGB24:
      libyuv::I420ToRGB24(p.y.data(), w, p.u.data(), cw, p.v.data(), cw,
                          out.data(), w * 3, w, h);
      break;
    default:
      break;
  }
  return out;
}

std::vector<uint8_t> Jpeg(const Picture& p, int subsampling) {
  tjhandle handle = tjInitCompress();
  std::vector<uint8_t> argb(kWidth * kHeight * 4);
  libyuv::I420ToARGB(p.y.data(), kWidth, p.u.data(), kWidth / 2, p.v.data(),
                     kWidth / 2, argb.data(), kWidth * 4, kWidth, kHeight);
  // A null buffer with size 0 makes tjCompress2 allocate the output itself; it has to be released
  // with tjFree, after the bytes are copied out.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // libyuv's ARGB lies in memory as B, G, R, A, which TurboJPEG calls BGRA.
  tjCompress2(handle, argb.data(), kWidth, kWidth * 4, kHeight, TJPF_BGRA,
              &jpeg, &size, subsampling, 95, 0);
  std::vector<uint8_t> out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

TEST(CaptureConversionTest, EveryCaptureFormatComesBackAsThePicture) {
  const Picture original = Pattern();
  struct Case {
    VideoPixelFormat format;
    double min_psnr;  // lossless formats are exact
  } kCases[] = {
      {PIXEL_FORMAT_I420, 100}, {PIXEL_FORMAT_YV12, 100},
      {PIXEL_FORMAT_NV12, 100}, {PIXEL_FORMAT_NV21, 100},
      {PIXEL_FORMAT_YUY2, 100}, {PIXEL_FORMAT_UYVY, 100},
      {PIXEL_FORMAT_ARGB, 35},  {PIXEL_FORMAT_RGB24, 35},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(VideoPixelFormatToString(c.format));
    const auto sample = Sample(c.format, original);
    Picture out;
    ASSERT_TRUE(ConvertCapturedSampleToI420(
        sample.data(), sample.size(), c.format, kWidth, kHeight, out.planes()));
    EXPECT_GE(Psnr(original, out), c.min_psnr);
    // One byte short is refused, nothing read past the end.
    Picture unused;
    EXPECT_FALSE(ConvertCapturedSampleToI420(sample.data(), sample.size() - 1,
                                             c.format, kWidth, kHeight,
                                             unused.planes()));
  }
}

TEST(CaptureConversionTest, MjpegOfCommonSubsamplings) {
  const Picture original = Pattern();
  // 4:2:2 and 4:4:4 carry more chroma than I420 holds, so these cases also cover reducing it.
  for (int subsampling : {TJSAMP_420, TJSAMP_422, TJSAMP_444}) {
    SCOPED_TRACE(subsampling);
    const auto jpeg = Jpeg(original, subsampling);
    Picture out;
    ASSERT_TRUE(ConvertCapturedSampleToI420(jpeg.data(), jpeg.size(),
                                            PIXEL_FORMAT_MJPEG, kWidth, kHeight,
                                            out.planes()));
    // JPEG loss comes on top of the RGB rounding, hence a lower floor: 30 dB allows a mean squared
    // error of about 65.
    EXPECT_GE(Psnr(original, out), 30.0);
    // A picture of another size than announced is refused.
    EXPECT_FALSE(ConvertCapturedSampleToI420(jpeg.data(), jpeg.size(),
                                             PIXEL_FORMAT_MJPEG, kWidth * 2,
                                             kHeight, out.planes()));
  }
  // A start-of-image marker followed by bytes that begin no marker, so there is no header to read
  // a size from.
  const uint8_t kJunk[] = {0xff, 0xd8, 0x00, 0x13};
  Picture out;
  EXPECT_FALSE(ConvertCapturedSampleToI420(
      kJunk, sizeof(kJunk), PIXEL_FORMAT_MJPEG, kWidth, kHeight, out.planes()));
  EXPECT_FALSE(ConvertCapturedSampleToI420(kJunk, sizeof(kJunk),
                                           PIXEL_FORMAT_UNKNOWN, kWidth,
                                           kHeight, out.planes()));
}

}  // namespace
}  // namespace media
