#include "tests/screen/tint_blocks.h"

#include <cstdint>
#include <cstdlib>

namespace screen {

namespace {

// The mean of a square of `size` chroma samples at (x, y).
int MeanOf(const uint8_t* plane, int stride, int x, int y, int size) {
  int64_t sum = 0;
  for (int row = 0; row < size; ++row) {
    const uint8_t* line = plane + static_cast<int64_t>(y + row) * stride + x;
    for (int column = 0; column < size; ++column)
      sum += line[column];
  }
  return static_cast<int>(sum / (size * size));
}

}  // namespace

int CountTintBlocks(const vv::I420Buffer& picture, Tint tint, int tolerance) {
  // Chroma is sampled at half the resolution in both directions.
  constexpr int kChromaBlock = kTintBlockSize / 2;
  const int columns = picture.Width() / kTintBlockSize;
  const int rows = picture.Height() / kTintBlockSize;
  int count = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int x = column * kChromaBlock;
      const int y = row * kChromaBlock;
      const int u =
          MeanOf(picture.DataU(), picture.StrideU(), x, y, kChromaBlock);
      const int v =
          MeanOf(picture.DataV(), picture.StrideV(), x, y, kChromaBlock);
      if (std::abs(u - tint.u) <= tolerance &&
          std::abs(v - tint.v) <= tolerance)
        ++count;
    }
  }
  return count;
}

}  // namespace screen
