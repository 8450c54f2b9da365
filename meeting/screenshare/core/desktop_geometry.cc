#include "meeting/screenshare/core/desktop_geometry.h"

#include <algorithm>

#include "core/jbase/byte_stream.h"

namespace ss {

void DesktopSize::Read(base::ByteStream& stream) {
  width_ = stream.ReadUInt16();
  height_ = stream.ReadUInt16();
}

void DesktopSize::Write(base::ByteStream& stream) const {
  // Only the low 16 bits travel.
  stream.WriteUInt16(static_cast<uint16_t>(width_));
  stream.WriteUInt16(static_cast<uint16_t>(height_));
}

bool DesktopRect::ContainsRect(const DesktopRect& r) const {
  return left_ <= r.left_ && top_ <= r.top_ && r.right_ <= right_ &&
         r.bottom_ <= bottom_;
}

void DesktopRect::IntersectWith(const DesktopRect& r) {
  left_ = std::max(left_, r.left_);
  top_ = std::max(top_, r.top_);
  right_ = std::min(right_, r.right_);
  bottom_ = std::min(bottom_, r.bottom_);
  if (is_empty())
    *this = DesktopRect();
}

void DesktopRect::UnionWith(const DesktopRect& r) {
  if (is_empty()) {
    *this = r;
    return;
  }
  if (r.is_empty())
    return;
  left_ = std::min(left_, r.left_);
  top_ = std::min(top_, r.top_);
  right_ = std::max(right_, r.right_);
  bottom_ = std::max(bottom_, r.bottom_);
}

void DesktopRect::Translate(int32_t dx, int32_t dy) {
  left_ += dx;
  right_ += dx;
  top_ += dy;
  bottom_ += dy;
}

void DesktopRect::Extend(int32_t left,
                         int32_t top,
                         int32_t right,
                         int32_t bottom) {
  left_ -= left;
  top_ -= top;
  right_ += right;
  bottom_ += bottom;
}

void DesktopRect::Scale(double sx, double sy) {
  right_ = static_cast<int32_t>(right_ + width() * (sx - 1));
  bottom_ = static_cast<int32_t>(bottom_ + height() * (sy - 1));
}

void DesktopRect::Read(base::ByteStream& stream) {
  left_ = stream.ReadUInt16();
  top_ = stream.ReadUInt16();
  right_ = stream.ReadUInt16();
  bottom_ = stream.ReadUInt16();
}

void DesktopRect::Write(base::ByteStream& stream) const {
  stream.WriteUInt16(static_cast<uint16_t>(left_));
  stream.WriteUInt16(static_cast<uint16_t>(top_));
  stream.WriteUInt16(static_cast<uint16_t>(right_));
  stream.WriteUInt16(static_cast<uint16_t>(bottom_));
}

}  // namespace ss
