#include "core/jrtc/desktop/desktop_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace jrtc {

namespace {
constexpr int kMaxDesktopSide = 16384;
}

DesktopFrame::DesktopFrame(int width, int height)
    : width_(width),
      height_(height),
      stride_(width * kBytesPerPixel),
      data_(static_cast<size_t>(stride_) * height) {}

DesktopFrame* DesktopFrame::Create(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxDesktopSide ||
      height > kMaxDesktopSide)
    return nullptr;
  return new DesktopFrame(width, height);
}

DesktopFrame* DesktopFrame::CopyOf(const DesktopFrame& frame) {
  auto* copy = new DesktopFrame(frame.width_, frame.height_);
  copy->CopyPixelsFrom(frame.data(), frame.stride_,
                       {0, 0, frame.width_, frame.height_});
  copy->updated_ = frame.updated_;
  copy->updated_region_known_ = frame.updated_region_known_;
  return copy;
}

void DesktopFrame::Delete(DesktopFrame* frame) {
  delete frame;
}

uint8_t* DesktopFrame::GetDataAt(int x, int y) {
  return data_.data() + static_cast<size_t>(y) * stride_ +
         static_cast<size_t>(x) * kBytesPerPixel;
}

void DesktopFrame::CopyPixelsFrom(const uint8_t* source,
                                  int source_stride,
                                  const DesktopRect& rect) {
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  const int right = std::min(rect.right, width_);
  const int bottom = std::min(rect.bottom, height_);
  if (right <= left || bottom <= top)
    return;
  // Skip the part of the source that the clipping cut off.
  source += static_cast<size_t>(top - rect.top) * source_stride +
            static_cast<size_t>(left - rect.left) * kBytesPerPixel;
  const size_t row = static_cast<size_t>(right - left) * kBytesPerPixel;
  for (int y = top; y < bottom; ++y, source += source_stride)
    std::memcpy(GetDataAt(left, y), source, row);
}

void DesktopFrame::AddUpdatedRect(const DesktopRect& rect) {
  const DesktopRect clipped = {std::max(rect.left, 0), std::max(rect.top, 0),
                               std::min(rect.right, width_),
                               std::min(rect.bottom, height_)};
  if (!clipped.is_empty())
    updated_.push_back(clipped);
}

void DesktopFrame::ComputeUpdatedRegion(const DesktopFrame& previous) {
  ComputeUpdatedRegion(previous, {{0, 0, width_, height_}});
}

void DesktopFrame::ComputeUpdatedRegion(
    const DesktopFrame& previous,
    const std::vector<DesktopRect>& candidates) {
  updated_.clear();
  if (previous.width_ != width_ || previous.height_ != height_) {
    updated_.push_back({0, 0, width_, height_});
    return;
  }
  const int columns = (width_ + kBlockSize - 1) / kBlockSize;
  const int block_rows = (height_ + kBlockSize - 1) / kBlockSize;
  // The blocks each candidate touches, one row of flags per block row.
  std::vector<bool> wanted(static_cast<size_t>(columns) * block_rows);
  for (const DesktopRect& r : candidates) {
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.right, width_);
    const int bottom = std::min(r.bottom, height_);
    if (right <= left || bottom <= top)
      continue;
    for (int row = top / kBlockSize; row <= (bottom - 1) / kBlockSize; ++row) {
      for (int column = left / kBlockSize; column <= (right - 1) / kBlockSize;
           ++column) {
        wanted[static_cast<size_t>(row) * columns + column] = true;
      }
    }
  }
  std::vector<bool> changed(static_cast<size_t>(columns));
  for (int block_row = 0; block_row < block_rows; ++block_row) {
    const int top = block_row * kBlockSize;
    const int bottom = std::min(top + kBlockSize, height_);
    const auto is_wanted = [&](int column) {
      return wanted[static_cast<size_t>(block_row) * columns + column];
    };
    std::fill(changed.begin(), changed.end(), false);
    // Runs of wanted blocks: most of a desktop stays as it was, and a run
    // whose row did not change clears every block it crosses at once.
    for (int first = 0; first < columns;) {
      if (!is_wanted(first)) {
        ++first;
        continue;
      }
      int end = first;
      while (end < columns && is_wanted(end))
        ++end;
      const size_t run_offset =
          static_cast<size_t>(first) * kBlockSize * kBytesPerPixel;
      const size_t run_bytes =
          static_cast<size_t>(std::min(end * kBlockSize, width_) -
                              first * kBlockSize) *
          kBytesPerPixel;
      int still = end - first;
      for (int y = top; y < bottom && still > 0; ++y) {
        const uint8_t* row = data_.data() + static_cast<size_t>(y) * stride_;
        const uint8_t* before =
            previous.data_.data() + static_cast<size_t>(y) * previous.stride_;
        if (std::memcmp(row + run_offset, before + run_offset, run_bytes) == 0)
          continue;
        for (int column = first; column < end; ++column) {
          if (changed[static_cast<size_t>(column)])
            continue;
          const int left = column * kBlockSize;
          const size_t offset = static_cast<size_t>(left) * kBytesPerPixel;
          const size_t bytes =
              static_cast<size_t>(std::min(left + kBlockSize, width_) - left) *
              kBytesPerPixel;
          if (std::memcmp(row + offset, before + offset, bytes) != 0) {
            changed[static_cast<size_t>(column)] = true;
            --still;
          }
        }
      }
      first = end;
    }
    // Runs of changed blocks in one block row become one rectangle.
    int run_start = -1;
    for (int column = 0; column < columns; ++column) {
      const int left = column * kBlockSize;
      if (changed[static_cast<size_t>(column)] && run_start < 0)
        run_start = left;
      if (!changed[static_cast<size_t>(column)] && run_start >= 0) {
        updated_.push_back({run_start, top, left, bottom});
        run_start = -1;
      }
    }
    if (run_start >= 0)
      updated_.push_back({run_start, top, width_, bottom});
  }
}

int DesktopFrame::GetUpdatedRects(DesktopRect* rects,
                                  int capacity,
                                  const DesktopRect& /*unused*/) const {
  const int count = std::min(capacity, GetUpdatedRectCount());
  for (int i = 0; i < count; ++i)
    rects[i] = updated_[static_cast<size_t>(i)];
  return std::max(count, 0);
}

}  // namespace jrtc
