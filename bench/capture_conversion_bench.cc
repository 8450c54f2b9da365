// Conversion of 720p camera samples to I420 through the kit's capture
// conversion, beside libyuv (and libjpeg-turbo for MJPEG) called alone on
// the same samples in the same run.
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <vector>

#include "libyuv/convert.h"
#include "libyuv/convert_argb.h"
#include "libyuv/convert_from.h"
#include "libyuv/video_common.h"
#include "media/video/capture_conversion.h"

namespace {

// Times the kit's conversion of one 1280x720 sample to I420 against direct library calls on an
// identical sample. MakeSample builds a synthetic I420 picture and encodes it in the requested
// format before the timed loop starts, so encoding is not measured. Both benchmarks take the
// format as their argument, write into a Target allocated once per run and label the row with the
// format's name.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Owns the three I420 planes. Chroma is halved in both directions, so luma takes 1280 * 720 =
// 921600 bytes and U and V 230400 each.
struct Target {
  Target()
      : y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4) {}
  // The pointers refer to this object's vectors, so they hold only while it lives and the vectors
  // are not resized.
  media::I420Planes planes() {
    return {y.data(), kWidth, u.data(), kWidth / 2, v.data(), kWidth / 2};
  }
  std::vector<uint8_t> y, u, v;
};

// A 720p picture in `format`.
std::vector<uint8_t> MakeSample(media::VideoPixelFormat format) {
  Target source;
  // A horizontal ramp from 20 at the left edge to 219 at the right (1279 * 200 / 1280 = 199, plus
  // 20), the same on every row.
  for (int i = 0; i < kWidth * kHeight; ++i)
    source.y[i] = static_cast<uint8_t>((i % kWidth) * 200 / kWidth + 20);
  for (size_t i = 0; i < source.u.size(); ++i) {
    // U runs over 90 to 149 and V over 160 down to 111, with different periods, so the chroma is
    // not flat.
    source.u[i] = static_cast<uint8_t>(90 + i % 60);
    source.v[i] = static_cast<uint8_t>(160 - i % 50);
  }
  const int cw = kWidth / 2;
  std::vector<uint8_t> out(media::MinimumSampleSize(format, kWidth, kHeight));
  switch (format) {
    case media::PIXEL_FORMAT_YUY2:
      libyuv::I420ToYUY2(source.y.data(), kWidth, source.u.data(), cw,
                         source.v.data(), cw, out.data(), kWidth * 2, kWidth,
                         kHeight);
      break;
    case media::PIXEL_FORMAT_UYVY:
      libyuv::I420ToUYVY(source.y.data(), kWidth, source.u.data(), cw,
                         source.v.data(), cw, out.data(), kWidth * 2, kWidth,
                         kHeight);
      break;
    case media::PIXEL_FORMAT_NV12:
      // The interleaved UV plane follows the luma directly. Its stride is the full width, as each
      // row holds 640 pairs of two bytes.
      libyuv::I420ToNV12(source.y.data(), kWidth, source.u.data(), cw,
                         source.v.data(), cw, out.data(), kWidth,
                         out.data() + kWidth * kHeight, kWidth, kWidth,
                         kHeight);
      break;
    case media::PIXEL_FORMAT_MJPEG: {
      std::vector<uint8_t> argb(kWidth * kHeight * 4);
      libyuv::I420ToARGB(source.y.data(), kWidth, source.u.data(), cw,
                         source.v.data(), cw, argb.data(), kWidth * 4, kWidth,
                         kHeight);
      tjhandle handle = tjInitCompress();
      unsigned char* jpeg = nullptr;
      unsigned long size = 0;
      // With a null buffer and zero size the library allocates the output itself, which is why it
      // goes back through tjFree. ARGB in libyuv lies in memory as B, G, R, A, hence TJPF_BGRA.
      tjCompress2(handle, argb.data(), kWidth, kWidth * 4, kHeight, TJPF_BGRA,
                  &jpeg, &size, TJSAMP_422, 85, 0);
      // Replaces the presized buffer, so the sample's size is the length of the JPEG.
      out.assign(jpeg, jpeg + size);
      tjFree(jpeg);
      tjDestroy(handle);
      break;
    }
    default:
      break;
  }
  return out;
}

void BM_KitConversion(benchmark::State& state) {
  const auto format = static_cast<media::VideoPixelFormat>(state.range(0));
  const auto sample = MakeSample(format);
  Target target;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        media::ConvertCapturedSampleToI420(sample.data(), sample.size(), format,
                                           kWidth, kHeight, target.planes()));
  }
  state.SetLabel(media::VideoPixelFormatToString(format));
}

void BM_LibraryAlone(benchmark::State& state) {
  const auto format = static_cast<media::VideoPixelFormat>(state.range(0));
  const auto sample = MakeSample(format);
  Target target;
  const int cw = kWidth / 2;
  if (format == media::PIXEL_FORMAT_MJPEG) {
    // libjpeg-turbo to planes, then libyuv's 4:2:2 to 4:2:0.
    tjhandle handle = tjInitDecompress();
    // Two 4:2:2 chroma planes of 640 x 720, U first and V after it. This size relies on MakeSample
    // compressing with TJSAMP_422; the two must change together.
    std::vector<uint8_t> chroma(static_cast<size_t>(cw) * kHeight * 2);
    for (auto _ : state) {
      unsigned char* planes[3] = {target.y.data(), chroma.data(),
                                  chroma.data() + cw * kHeight};
      int strides[3] = {kWidth, cw, cw};
      // Luma is decoded straight into the target, while chroma goes to the scratch buffer because
      // it still has twice the rows I420 needs.
      tjDecompressToYUVPlanes(handle, sample.data(), sample.size(), planes,
                              kWidth, strides, kHeight, 0);
      libyuv::I422ToI420(target.y.data(), kWidth, planes[1], cw, planes[2], cw,
                         target.y.data(), kWidth, target.u.data(), cw,
                         target.v.data(), cw, kWidth, kHeight);
    }
    tjDestroy(handle);
  } else {
    // NV12 is the fallback, so a further format added to the list below needs its own case here.
    const uint32_t fourcc =
        format == media::PIXEL_FORMAT_YUY2   ? libyuv::FOURCC_YUY2
        : format == media::PIXEL_FORMAT_UYVY ? libyuv::FOURCC_UYVY
                                             : libyuv::FOURCC_NV12;
    for (auto _ : state) {
      benchmark::DoNotOptimize(libyuv::ConvertToI420(
          sample.data(), sample.size(), target.y.data(), kWidth,
          target.u.data(), cw, target.v.data(), cw, 0, 0, kWidth, kHeight,
          kWidth, kHeight, libyuv::kRotate0, fourcc));
    }
  }
  state.SetLabel(media::VideoPixelFormatToString(format));
}

// One list for both benchmarks keeps their rows comparable format by format.
#define BRV_CAPTURE_FORMATS            \
  ->Arg(media::PIXEL_FORMAT_YUY2)      \
      ->Arg(media::PIXEL_FORMAT_UYVY)  \
      ->Arg(media::PIXEL_FORMAT_NV12)  \
      ->Arg(media::PIXEL_FORMAT_MJPEG) \
      ->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_KitConversion) BRV_CAPTURE_FORMATS;
BENCHMARK(BM_LibraryAlone) BRV_CAPTURE_FORMATS;
#undef BRV_CAPTURE_FORMATS

}  // namespace
