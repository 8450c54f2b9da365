#include "tests/integration/e2e/tint_regions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace integration {

namespace {

using screen::kTintBlockSize;
using screen::Tint;

int MeanOf(const uint8_t* plane, int stride, int x, int y, int size) {
  int64_t sum = 0;
  for (int row = 0; row < size; ++row) {
    const uint8_t* line = plane + static_cast<int64_t>(y + row) * stride + x;
    for (int column = 0; column < size; ++column)
      sum += line[column];
  }
  return static_cast<int>(sum / (size * size));
}

std::vector<Tint> ShownForms(Tint tint) {
  const Tint black = screen::ShownTint(tint, screen::kPatternBlack);
  const Tint white = screen::ShownTint(tint, screen::kPatternWhite);
  return {tint, black, white,
          Tint{(black.u + white.u) / 2, (black.v + white.v) / 2}};
}

}  // namespace

bool LooksLikeTint(Tint chroma, Tint tint, int tolerance) {
  for (const Tint& form : ShownForms(tint)) {
    if (std::abs(chroma.u - form.u) <= tolerance &&
        std::abs(chroma.v - form.v) <= tolerance)
      return true;
  }
  return false;
}

std::vector<TintRegion> FindTintRegions(const vv::I420Buffer& picture,
                                        Tint tint,
                                        const ScreenRect& area,
                                        int tolerance) {
  constexpr int kChromaBlock = kTintBlockSize / 2;
  // The blocks of the picture's grid that lie wholly inside the area.
  const int first_column =
      std::max(0, (area.x + kTintBlockSize - 1) / kTintBlockSize);
  const int first_row =
      std::max(0, (area.y + kTintBlockSize - 1) / kTintBlockSize);
  const int end_column =
      std::min(picture.Width(), area.x + area.width) / kTintBlockSize;
  const int end_row =
      std::min(picture.Height(), area.y + area.height) / kTintBlockSize;
  const int columns = end_column - first_column;
  const int rows = end_row - first_row;
  std::vector<TintRegion> regions;
  if (columns <= 0 || rows <= 0)
    return regions;

  std::vector<Tint> chroma(columns * rows);
  std::vector<bool> matches(columns * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int x = (first_column + column) * kChromaBlock;
      const int y = (first_row + row) * kChromaBlock;
      const Tint mean = {
          MeanOf(picture.DataU(), picture.StrideU(), x, y, kChromaBlock),
          MeanOf(picture.DataV(), picture.StrideV(), x, y, kChromaBlock)};
      chroma[row * columns + column] = mean;
      matches[row * columns + column] = LooksLikeTint(mean, tint, tolerance);
    }
  }

  std::vector<bool> taken(columns * rows);
  for (int start = 0; start < columns * rows; ++start) {
    if (!matches[start] || taken[start])
      continue;
    int left = columns, top = rows, right = -1, bottom = -1;
    int64_t sum_u = 0, sum_v = 0;
    int count = 0;
    std::vector<int> pending = {start};
    taken[start] = true;
    while (!pending.empty()) {
      const int index = pending.back();
      pending.pop_back();
      const int column = index % columns;
      const int row = index / columns;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      sum_u += chroma[index].u;
      sum_v += chroma[index].v;
      ++count;
      const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& [dx, dy] : steps) {
        const int c = column + dx;
        const int r = row + dy;
        if (c < 0 || r < 0 || c >= columns || r >= rows)
          continue;
        const int next = r * columns + c;
        if (matches[next] && !taken[next]) {
          taken[next] = true;
          pending.push_back(next);
        }
      }
    }
    TintRegion region;
    region.bounds = {(first_column + left) * kTintBlockSize,
                     (first_row + top) * kTintBlockSize,
                     (right - left + 1) * kTintBlockSize,
                     (bottom - top + 1) * kTintBlockSize};
    region.blocks = count;
    region.mean = {static_cast<int>(sum_u / count),
                   static_cast<int>(sum_v / count)};
    regions.push_back(region);
  }
  return regions;
}

const TintRegion* LargestRegionOfAtLeast(const std::vector<TintRegion>& regions,
                                         Tint tint,
                                         int width,
                                         int height) {
  const TintRegion* largest = nullptr;
  for (const TintRegion& region : regions) {
    // As wide and high as asked, and covering as much as such a rectangle
    // does, so that a thin line of blocks does not pass for a picture.
    if (region.bounds.width < width || region.bounds.height < height ||
        region.blocks * kTintBlockSize * kTintBlockSize < width * height ||
        !LooksLikeTint(region.mean, tint))
      continue;
    if (!largest || region.blocks > largest->blocks)
      largest = &region;
  }
  return largest;
}

}  // namespace integration
