#include "tests/screen/tint_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

// The blocks whose mean chroma lies within `tolerance` of any of `targets`.
int CountBlocksNear(const vv::I420Buffer& picture,
                    const std::vector<Tint>& targets,
                    int tolerance) {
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
      for (const Tint& tint : targets) {
        if (std::abs(u - tint.u) <= tolerance &&
            std::abs(v - tint.v) <= tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

int Clip(double value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

int CountTintBlocks(const vv::I420Buffer& picture, Tint tint, int tolerance) {
  return CountBlocksNear(picture, {tint}, tolerance);
}

Tint ShownTint(Tint tint, int luma) {
  const double y = 1.164 * (luma - 16);
  const double u = tint.u - 128;
  const double v = tint.v - 128;
  const int r = Clip(y + 1.596 * v);
  const int g = Clip(y - 0.391 * u - 0.813 * v);
  const int b = Clip(y + 2.018 * u);
  return {Clip(-0.148 * r - 0.291 * g + 0.439 * b + 128),
          Clip(0.439 * r - 0.368 * g - 0.071 * b + 128)};
}

int CountShownTintBlocks(const vv::I420Buffer& picture,
                         Tint tint,
                         int tolerance) {
  return CountBlocksNear(
      picture,
      {tint, ShownTint(tint, kPatternBlack), ShownTint(tint, kPatternWhite)},
      tolerance);
}

int CountShownTintBlocksOver(const vv::I420Buffer& picture,
                             Tint tint,
                             int luma,
                             int tolerance) {
  return CountBlocksNear(picture, {ShownTint(tint, luma)}, tolerance);
}

}  // namespace screen
