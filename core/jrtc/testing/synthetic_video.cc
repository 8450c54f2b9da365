/*
 * Computes test pictures purely from size and index, so the same arguments give the same pixels.
 * MakeSyntheticPicture fills the background plane by plane and then lays the squares on top;
 * MakeSyntheticFrame adds a timestamp to that. Comparison and solid fills are left to libyuv.
 */
#include "core/jrtc/testing/synthetic_video.h"

#include <cstring>
#include <vector>

#include "libyuv/compare.h"
#include "libyuv/planar_functions.h"

namespace jrtc {
namespace testing {

std::unique_ptr<I420Buffer> MakeSyntheticPicture(int width,
                                                 int height,
                                                 int index) {
  auto picture = std::make_unique<I420Buffer>(width, height);
  // Tests make hundreds of 720p pictures in instrumented builds, so what
  // depends on the column alone is worked out once per picture, and a row
  // that matches the one above it is copied.
  std::vector<int> ramp(width);
  std::vector<int> tile(width);
  for (int col = 0; col < width; ++col) {
    // The ramp drifts three columns per picture and the tiles below two, so the patterns also
    // shift against each other. At width 1280 and index 0, column 640 gives 100.
    ramp[col] = (col + index * 3) * 200 / width;
    tile[col] = (col + index * 2) / 32;
  }
  uint8_t* y = picture->MutableDataY();
  const int stride_y = picture->StrideY();
  for (int row = 0; row < height; ++row) {
    uint8_t* line = y + row * stride_y;
    const int shade = row * 40 / height;
    const int band = row / 32;
    // A row depends only on its shade and on whether its band is odd or even. At height 720 the
    // shade changes every 18 rows and the band every 32, so rows 0, 18, 32 and 36 are computed and
    // those between are copied. Any new dependence on the row must be added to this test.
    if (row > 0 && shade == (row - 1) * 40 / height &&
        band % 2 == ((row - 1) / 32) % 2) {
      memcpy(line, line - stride_y, width);
      continue;
    }
    for (int col = 0; col < width; ++col) {
      int value = (ramp[col] + shade) & 0xff;
      if ((tile[col] + band) % 2 == 0)
        value = (value + 24) & 0xff;
      line[col] = static_cast<uint8_t>(value);
    }
  }
  // U runs along the columns only, V down the rows only.
  uint8_t* u = picture->MutableDataU();
  uint8_t* v = picture->MutableDataV();
  const int chroma_width = picture->ChromaWidth();
  const int chroma_height = picture->ChromaHeight();
  // Fills the first U row, which the loop below copies, so this has to come first. The cast wraps
  // the value once a large index takes it past 255.
  for (int col = 0; col < chroma_width; ++col)
    u[col] = static_cast<uint8_t>(64 + (col + index) * 128 / chroma_width);
  for (int row = 0; row < chroma_height; ++row) {
    if (row > 0)
      memcpy(u + row * picture->StrideU(), u, chroma_width);
    // V does not depend on index. With 360 chroma rows it falls from 192 to 65.
    memset(v + row * picture->StrideV(),
           static_cast<uint8_t>(192 - row * 128 / chroma_height), chroma_width);
  }
  DrawSyntheticSquares(picture.get(), index);
  return picture;
}

// Each square has its own start and speed, 4, 5 or 6 pixels across and 2 down per picture, and
// wraps before it would leave the picture. At 1280x720 and index 10, square 1 is 90 pixels wide at
// x 476, top 200. The width must exceed an eighth of the height, or the modulus is not positive.
void DrawSyntheticSquares(I420Buffer* picture, int index) {
  for (int square = 0; square < 3; ++square) {
    const int size = picture->height() / 8;
    const int x = (square * picture->width() / 3 + index * (4 + square)) %
                  (picture->width() - size);
    const int top = (square * picture->height() / 4 + index * 2) %
                    (picture->height() - size);
    // Even corners line up with the chroma samples, which each cover two pixels both ways.
    libyuv::I420Rect(picture->MutableDataY(), picture->StrideY(),
                     picture->MutableDataU(), picture->StrideU(),
                     picture->MutableDataV(), picture->StrideV(), x & ~1,
                     top & ~1, size, size, 235 - square * 60, 90 + square * 40,
                     160 - square * 30);
  }
}

VideoFrame MakeSyntheticFrame(int width, int height, int index) {
  auto picture = MakeSyntheticPicture(width, height, index);
  // Widened first because the product passes the 32-bit range from index 2148 on. Multiplying
  // before dividing keeps rounding from adding up: index 30 gives exactly 1000000.
  return VideoFrame(*picture, kVideoRotation_0,
                    static_cast<int64_t>(index) * 1000000 / 30);
}

double I420Psnr(const I420BufferInterface& a, const I420BufferInterface& b) {
  // Both pictures are read with the size of a, so a different b must be turned away first.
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
