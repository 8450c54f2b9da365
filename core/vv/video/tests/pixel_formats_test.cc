#include "core/vv/video/pixel_formats.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "core/jbase/jpeg_codec.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct I420Picture {
  I420Picture(int w, int h)
      : width(w),
        height(h),
        y(static_cast<size_t>(w) * h),
        u(static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2)),
        v(u.size()) {}
  int width;
  int height;
  std::vector<uint8_t> y, u, v;
};

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squared = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(a[i]) - double(b[i]);
    squared += d * d;
  }
  if (squared == 0)
    return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * a.size() / squared);
}

// A smooth, colourful picture: what a camera sees, not noise.
void SmoothRgb(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = static_cast<uint8_t>(128 + 100 * std::sin(x / 97.0));
  *g = static_cast<uint8_t>(128 + 100 * std::cos(y / 61.0));
  *b = static_cast<uint8_t>((x + y) * 255 / (kWidth + kHeight));
}

uint8_t SmoothY(int x, int y) {
  return static_cast<uint8_t>(40 + 80 * (1 + std::sin(x / 53.0 + y / 71.0)));
}
uint8_t SmoothU(int x, int y) {
  return static_cast<uint8_t>(128 + 60 * std::sin(y / 41.0 + x / 400.0));
}
uint8_t SmoothV(int x, int y) {
  return static_cast<uint8_t>(128 + 60 * std::cos(x / 37.0 - y / 300.0));
}

// A sample of `format` at kWidth x kHeight and the FFmpeg format that reads
// it, with the sample's row order as FFmpeg must see it.
struct Sample {
  std::vector<uint8_t> bytes;
  AVPixelFormat av_format;
  bool bottom_up = false;
  // Planar with V before U.
  bool v_first = false;
};

Sample MakeSample(int format) {
  Sample s;
  const int w = kWidth, h = kHeight, cw = w / 2, ch = h / 2;
  switch (format) {
    case kPixelFormatI420:
    case kPixelFormatYV12: {
      s.av_format = AV_PIX_FMT_YUV420P;
      s.v_first = format == kPixelFormatYV12;
      s.bytes.resize(w * h + 2 * cw * ch);
      uint8_t* y = s.bytes.data();
      uint8_t* first = y + w * h;
      uint8_t* second = first + cw * ch;
      // YV12 stores V before U.
      uint8_t* u = format == kPixelFormatI420 ? first : second;
      uint8_t* v = format == kPixelFormatI420 ? second : first;
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          y[j * w + i] = SmoothY(i, j);
      for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
          u[j * cw + i] = SmoothU(2 * i, 2 * j);
          v[j * cw + i] = SmoothV(2 * i, 2 * j);
        }
      break;
    }
    case kPixelFormatNV12:
    case kPixelFormatNV21: {
      s.av_format =
          format == kPixelFormatNV12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_NV21;
      s.bytes.resize(w * h + 2 * cw * ch);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          s.bytes[j * w + i] = SmoothY(i, j);
      uint8_t* uv = s.bytes.data() + w * h;
      const bool u_first = format == kPixelFormatNV12;
      for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
          uv[j * w + 2 * i + (u_first ? 0 : 1)] = SmoothU(2 * i, 2 * j);
          uv[j * w + 2 * i + (u_first ? 1 : 0)] = SmoothV(2 * i, 2 * j);
        }
      break;
    }
    case kPixelFormatUYVY:
    case kPixelFormatYUY2: {
      s.av_format =
          format == kPixelFormatUYVY ? AV_PIX_FMT_UYVY422 : AV_PIX_FMT_YUYV422;
      s.bytes.resize(w * h * 2);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < cw; ++i) {
          uint8_t* p = &s.bytes[j * w * 2 + i * 4];
          const uint8_t y0 = SmoothY(2 * i, j), y1 = SmoothY(2 * i + 1, j);
          const uint8_t u = SmoothU(2 * i, j), v = SmoothV(2 * i, j);
          if (format == kPixelFormatUYVY) {
            p[0] = u, p[1] = y0, p[2] = v, p[3] = y1;
          } else {
            p[0] = y0, p[1] = u, p[2] = y1, p[3] = v;
          }
        }
      break;
    }
    case kPixelFormatARGB:
    case kPixelFormatRGB32:
    case kPixelFormatRGB24: {
      const int bytes_per_pixel = format == kPixelFormatRGB24 ? 3 : 4;
      // libyuv's ARGB and 24BG are blue byte first in memory.
      s.av_format = bytes_per_pixel == 3 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGRA;
      s.bottom_up = format != kPixelFormatARGB;
      s.bytes.resize(w * h * bytes_per_pixel);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          uint8_t* p = &s.bytes[(j * w + i) * bytes_per_pixel];
          SmoothRgb(i, j, &p[2], &p[1], &p[0]);
          if (bytes_per_pixel == 4)
            p[3] = 255;
        }
      break;
    }
  }
  return s;
}

// FFmpeg's conversion of the sample to I420; bottom-up samples are read from
// their last row up, so the result is upright as well.
I420Picture SwscaleToI420(const Sample& s) {
  I420Picture out(kWidth, kHeight);
  SwsContext* context = sws_getContext(
      kWidth, kHeight, s.av_format, kWidth, kHeight, AV_PIX_FMT_YUV420P,
      SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  EXPECT_NE(context, nullptr);
  const uint8_t* planes[4] = {};
  int strides[4] = {};
  const uint8_t* base = s.bytes.data();
  switch (s.av_format) {
    case AV_PIX_FMT_YUV420P:
      planes[0] = base;
      planes[1] = base + kWidth * kHeight;
      planes[2] = planes[1] + kWidth * kHeight / 4;
      if (s.v_first)
        std::swap(planes[1], planes[2]);
      strides[0] = kWidth;
      strides[1] = strides[2] = kWidth / 2;
      break;
    case AV_PIX_FMT_NV12:
    case AV_PIX_FMT_NV21:
      planes[0] = base;
      planes[1] = base + kWidth * kHeight;
      strides[0] = strides[1] = kWidth;
      break;
    default: {
      const int row = static_cast<int>(s.bytes.size() / kHeight);
      planes[0] = s.bottom_up ? base + (kHeight - 1) * row : base;
      strides[0] = s.bottom_up ? -row : row;
      break;
    }
  }
  uint8_t* dst[4] = {out.y.data(), out.u.data(), out.v.data(), nullptr};
  int dst_strides[4] = {kWidth, kWidth / 2, kWidth / 2, 0};
  sws_scale(context, planes, strides, 0, kHeight, dst, dst_strides);
  sws_freeContext(context);
  return out;
}

int ConvertPicture(const std::vector<uint8_t>& sample,
                   int format,
                   int rotation,
                   I420Picture* out) {
  return ConvertToI420(sample.data(), sample.size(), out->y.data(), out->width,
                       out->u.data(), (out->width + 1) / 2, out->v.data(),
                       (out->width + 1) / 2, 0, 0, kWidth, kHeight, kWidth,
                       kHeight, rotation, format);
}

void ExpectClose(const I420Picture& a, const I420Picture& b, const char* name) {
  EXPECT_GE(Psnr(a.y, b.y), 45.0) << name << " Y";
  EXPECT_GE(Psnr(a.u, b.u), 45.0) << name << " U";
  EXPECT_GE(Psnr(a.v, b.v), 45.0) << name << " V";
}

TEST(PixelFormatsTest, MapsBetweenTheTwoNumberings) {
  const struct Case {
    int video_type;
    int pixel_format;
  } kToMedia[] = {{0, 0},  {1, 1},  {2, 1},  {3, 12}, {4, 0},
                  {5, 10}, {9, 9},  {10, 2}, {11, 8}, {12, 14},
                  {13, 7}, {14, 6}, {6, 0},  {99, 0}, {-1, 0}};
  for (const Case& c : kToMedia)
    EXPECT_EQ(ToMediaPixelFormat(c.video_type), c.pixel_format) << c.video_type;
  const struct Case kToJRtc[] = {{0, 0},  {1, 1},   {10, 2}, {14, 6}, {13, 7},
                                 {11, 8}, {9, 9},   {5, 10}, {0, 11}, {3, 12},
                                 {5, 13}, {12, 14}, {0, 3},  {0, 15}, {0, -2}};
  for (const Case& c : kToJRtc)
    EXPECT_EQ(ToJRtcVideoType(c.pixel_format), c.video_type) << c.pixel_format;
}

TEST(PixelFormatsTest, CaptureFormatRaisesNegativeSizes) {
  const MediaCaptureFormat format =
      ToMediaCaptureFormat(VideoFormat{-5, 480, 29.97f, 2});
  EXPECT_EQ(format.frame_size.width(), 0);
  EXPECT_EQ(format.frame_size.height(), 480);
  EXPECT_FLOAT_EQ(format.frame_rate, 29.97f);
  EXPECT_EQ(format.pixel_format, kPixelFormatI420);
}

TEST(PixelFormatsTest, EveryRawFormatMatchesSwscale) {
  const struct Case {
    const char* name;
    int format;
  } kCases[] = {{"I420", kPixelFormatI420},  {"YV12", kPixelFormatYV12},
                {"NV12", kPixelFormatNV12},  {"NV21", kPixelFormatNV21},
                {"UYVY", kPixelFormatUYVY},  {"YUY2", kPixelFormatYUY2},
                {"ARGB", kPixelFormatARGB},  {"RGB24", kPixelFormatRGB24},
                {"RGB32", kPixelFormatRGB32}};
  for (const Case& c : kCases) {
    const Sample sample = MakeSample(c.format);
    I420Picture converted(kWidth, kHeight);
    ASSERT_EQ(ConvertPicture(sample.bytes, c.format, 0, &converted), 0)
        << c.name;
    ExpectClose(converted, SwscaleToI420(sample), c.name);
  }
}

TEST(PixelFormatsTest, MjpegMatchesFfmpegsDecoder) {
  // A JPEG of the smooth picture, decoded by FFmpeg and brought to 4:2:0 by
  // swscale, against libyuv's decode.
  Sample rgb = MakeSample(kPixelFormatARGB);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(base::JpegCodec::Encode(rgb.bytes.data(), kWidth, kHeight,
                                      kWidth * 4, 95, &jpeg));
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
  ASSERT_NE(codec, nullptr);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  ASSERT_EQ(avcodec_open2(context, codec, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  packet->data = jpeg.data();
  packet->size = static_cast<int>(jpeg.size());
  AVFrame* frame = av_frame_alloc();
  ASSERT_EQ(avcodec_send_packet(context, packet), 0);
  ASSERT_EQ(avcodec_receive_frame(context, frame), 0);
  // Full-range planes taken as they are, as libyuv does.
  AVPixelFormat planar = AV_PIX_FMT_YUV420P;
  if (frame->format == AV_PIX_FMT_YUVJ444P)
    planar = AV_PIX_FMT_YUV444P;
  else if (frame->format == AV_PIX_FMT_YUVJ422P)
    planar = AV_PIX_FMT_YUV422P;
  I420Picture reference(kWidth, kHeight);
  SwsContext* sws = sws_getContext(
      kWidth, kHeight, planar, kWidth, kHeight, AV_PIX_FMT_YUV420P,
      SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  uint8_t* dst[4] = {reference.y.data(), reference.u.data(), reference.v.data(),
                     nullptr};
  int dst_strides[4] = {kWidth, kWidth / 2, kWidth / 2, 0};
  sws_scale(sws, frame->data, frame->linesize, 0, kHeight, dst, dst_strides);
  sws_freeContext(sws);
  av_frame_free(&frame);
  packet->data = nullptr;
  packet->size = 0;
  av_packet_free(&packet);
  avcodec_free_context(&context);

  I420Picture converted(kWidth, kHeight);
  ASSERT_EQ(ConvertPicture(jpeg, kPixelFormatMJPEG, 0, &converted), 0);
  ExpectClose(converted, reference, "MJPEG");
}

TEST(PixelFormatsTest, RotationsAreExact) {
  const Sample sample = MakeSample(kPixelFormatI420);
  I420Picture upright(kWidth, kHeight);
  ASSERT_EQ(ConvertPicture(sample.bytes, kPixelFormatI420, 0, &upright), 0);
  EXPECT_EQ(upright.y,
            std::vector<uint8_t>(sample.bytes.begin(),
                                 sample.bytes.begin() + kWidth * kHeight));
  const struct Case {
    int degrees;
    bool swaps;
  } kCases[] = {{90, true}, {180, false}, {270, true}, {45, false}};
  for (const Case& c : kCases) {
    I420Picture turned(c.swaps ? kHeight : kWidth, c.swaps ? kWidth : kHeight);
    ASSERT_EQ(
        ConvertPicture(sample.bytes, kPixelFormatI420, c.degrees, &turned), 0);
    for (int y = 0; y < kHeight; y += 7) {
      for (int x = 0; x < kWidth; x += 5) {
        int dx = x, dy = y;
        if (c.degrees == 90) {
          dx = kHeight - 1 - y;
          dy = x;
        } else if (c.degrees == 180) {
          dx = kWidth - 1 - x;
          dy = kHeight - 1 - y;
        } else if (c.degrees == 270) {
          dx = y;
          dy = kWidth - 1 - x;
        }
        ASSERT_EQ(turned.y[dy * turned.width + dx], upright.y[y * kWidth + x])
            << c.degrees << " at " << x << "," << y;
      }
    }
  }
}

TEST(PixelFormatsTest, BottomUpRgbBecomesUpright) {
  // Row 0 of a bottom-up sample is the picture's last row: make it white and
  // the rest black; the converted picture's last row is then the bright one.
  const int w = 16, h = 8;
  std::vector<uint8_t> rgb(w * h * 3, 0);
  std::memset(rgb.data(), 255, w * 3);
  I420Picture out(w, h);
  ASSERT_EQ(ConvertToI420(rgb.data(), rgb.size(), out.y.data(), w, out.u.data(),
                          w / 2, out.v.data(), w / 2, 0, 0, w, h, w, h, 0,
                          kPixelFormatRGB24),
            0);
  EXPECT_GT(out.y[(h - 1) * w], 200);
  EXPECT_LT(out.y[0], 30);
}

TEST(PixelFormatsTest, RefusesWhatItCannotConvertSafely) {
  std::vector<uint8_t> sample(kWidth * kHeight * 4, 0);
  I420Picture out(kWidth, kHeight);
  const struct Case {
    const char* name;
    int format;
    size_t size;
    int crop_width;
  } kCases[] = {
      {"unknown", kPixelFormatUnknown, sample.size(), kWidth},
      {"XRGB has no conversion", kPixelFormatXRGB, sample.size(), kWidth},
      {"short I420", kPixelFormatI420, kWidth * kHeight, kWidth},
      {"short ARGB", kPixelFormatARGB, sample.size() - 1, kWidth},
      {"crop wider than the sample", kPixelFormatI420, sample.size(),
       kWidth + 2},
      {"not a JPEG", kPixelFormatMJPEG, 100, kWidth},
  };
  for (const Case& c : kCases) {
    EXPECT_NE(
        ConvertToI420(sample.data(), c.size, out.y.data(), kWidth, out.u.data(),
                      kWidth / 2, out.v.data(), kWidth / 2, 0, 0, kWidth,
                      kHeight, c.crop_width, kHeight, 0, c.format),
        0)
        << c.name;
  }
  EXPECT_EQ(
      ConvertToI420(sample.data(), sample.size(), out.y.data(), kWidth,
                    out.u.data(), kWidth / 2, out.v.data(), kWidth / 2, 0, 0,
                    kWidth, kHeight, kWidth, kHeight, 0, kPixelFormatXRGB),
      -1);
}

}  // namespace
}  // namespace vv
