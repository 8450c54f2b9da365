#include "tests/screen/picture_part.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace screen {

namespace {

void CopyPlane(const uint8_t* source,
               int source_stride,
               uint8_t* target,
               int target_stride,
               int x,
               int y,
               int width,
               int height) {
  for (int row = 0; row < height; ++row) {
    std::memcpy(target + static_cast<int64_t>(row) * target_stride,
                source + static_cast<int64_t>(y + row) * source_stride + x,
                static_cast<size_t>(width));
  }
}

}  // namespace

scoped_refptr<vv::I420Buffer> CutPicture(const vv::I420Buffer& picture,
                                         PictureRect rect) {
  // Widened so that a huge rectangle cannot overflow.
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(
      static_cast<int64_t>(rect.x) + std::max(rect.width, 0), picture.Width());
  const int64_t bottom =
      std::min<int64_t>(static_cast<int64_t>(rect.y) + std::max(rect.height, 0),
                        picture.Height());
  const int x = static_cast<int>((left + 1) & ~int64_t{1});
  const int y = static_cast<int>((top + 1) & ~int64_t{1});
  const int width = static_cast<int>((right & ~int64_t{1}) - x);
  const int height = static_cast<int>((bottom & ~int64_t{1}) - y);
  if (width <= 0 || height <= 0)
    return nullptr;
  scoped_refptr<vv::I420Buffer> part = vv::I420Buffer::Create(width, height);
  if (!part)
    return nullptr;
  CopyPlane(picture.DataY(), picture.StrideY(), part->MutableDataY(),
            part->StrideY(), x, y, width, height);
  CopyPlane(picture.DataU(), picture.StrideU(), part->MutableDataU(),
            part->StrideU(), x / 2, y / 2, width / 2, height / 2);
  CopyPlane(picture.DataV(), picture.StrideV(), part->MutableDataV(),
            part->StrideV(), x / 2, y / 2, width / 2, height / 2);
  return part;
}

}  // namespace screen
