#include "core/jrtc/testing/synthetic_video.h"

#include "libyuv/compare.h"
#include "libyuv/planar_functions.h"

namespace jrtc {
namespace testing {

std::unique_ptr<I420Buffer> MakeSyntheticPicture(int width,
                                                 int height,
                                                 int index) {
  auto picture = std::make_unique<I420Buffer>(width, height);
  uint8_t* y = picture->MutableDataY();
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int value = ((col + index * 3) * 200 / width + row * 40 / height) & 0xff;
      if (((col + index * 2) / 32 + row / 32) % 2 == 0)
        value = (value + 24) & 0xff;
      y[row * picture->StrideY() + col] = static_cast<uint8_t>(value);
    }
  }
  uint8_t* u = picture->MutableDataU();
  uint8_t* v = picture->MutableDataV();
  for (int row = 0; row < picture->ChromaHeight(); ++row) {
    for (int col = 0; col < picture->ChromaWidth(); ++col) {
      u[row * picture->StrideU() + col] = static_cast<uint8_t>(
          64 + (col + index) * 128 / picture->ChromaWidth());
      v[row * picture->StrideV() + col] =
          static_cast<uint8_t>(192 - row * 128 / picture->ChromaHeight());
    }
  }
  // Moving squares.
  for (int square = 0; square < 3; ++square) {
    const int size = height / 8;
    const int x = (square * width / 3 + index * (4 + square)) % (width - size);
    const int top = (square * height / 4 + index * 2) % (height - size);
    libyuv::I420Rect(picture->MutableDataY(), picture->StrideY(),
                     picture->MutableDataU(), picture->StrideU(),
                     picture->MutableDataV(), picture->StrideV(), x & ~1,
                     top & ~1, size, size, 235 - square * 60, 90 + square * 40,
                     160 - square * 30);
  }
  return picture;
}

VideoFrame MakeSyntheticFrame(int width, int height, int index) {
  auto picture = MakeSyntheticPicture(width, height, index);
  return VideoFrame(*picture, kVideoRotation_0,
                    static_cast<int64_t>(index) * 1000000 / 30);
}

double I420Psnr(const I420BufferInterface& a, const I420BufferInterface& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return 0.0;
  return libyuv::I420Psnr(a.DataY(), a.StrideY(), a.DataU(), a.StrideU(),
                          a.DataV(), a.StrideV(), b.DataY(), b.StrideY(),
                          b.DataU(), b.StrideU(), b.DataV(), b.StrideV(),
                          a.width(), a.height());
}

std::unique_ptr<I420Buffer> MakeSolidPicture(int width,
                                             int height,
                                             uint8_t y,
                                             uint8_t u,
                                             uint8_t v) {
  auto picture = std::make_unique<I420Buffer>(width, height);
  libyuv::I420Rect(picture->MutableDataY(), picture->StrideY(),
                   picture->MutableDataU(), picture->StrideU(),
                   picture->MutableDataV(), picture->StrideV(), 0, 0, width,
                   height, y, u, v);
  return picture;
}

}  // namespace testing
}  // namespace jrtc
