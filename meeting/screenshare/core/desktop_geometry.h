// Sizes and rectangles of the shared desktop, in pixels, as screen-share
// frames carry them: 32-bit ints in memory, 16-bit fields on the wire.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_GEOMETRY_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_GEOMETRY_H_

#include <cstdint>

#include "core/jbase/stream_object.h"

namespace ss {

class DesktopSize : public base::StreamObject {
 public:
  DesktopSize() = default;
  DesktopSize(int32_t width, int32_t height) : width_(width), height_(height) {}
  DesktopSize(const DesktopSize&) = default;
  DesktopSize& operator=(const DesktopSize&) = default;
  ~DesktopSize() override = default;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void set(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }
  bool is_empty() const { return width_ <= 0 || height_ <= 0; }
  bool operator==(const DesktopSize& other) const {
    return width_ == other.width_ && height_ == other.height_;
  }

  // Width and height as u16 each; reading zero-extends.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// Right and bottom are exclusive.
class DesktopRect : public base::StreamObject {
 public:
  DesktopRect() = default;
  DesktopRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}
  DesktopRect(const DesktopRect&) = default;
  DesktopRect& operator=(const DesktopRect&) = default;
  ~DesktopRect() override = default;

  static DesktopRect MakeXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    return DesktopRect(x, y, x + w, y + h);
  }

  int32_t left() const { return left_; }
  int32_t top() const { return top_; }
  int32_t right() const { return right_; }
  int32_t bottom() const { return bottom_; }
  int32_t width() const { return right_ - left_; }
  int32_t height() const { return bottom_ - top_; }

  bool is_empty() const { return !(left_ < right_ && top_ < bottom_); }
  bool Contains(int32_t x, int32_t y) const {
    return left_ <= x && x < right_ && top_ <= y && y < bottom_;
  }
  // Edges may touch.
  bool ContainsRect(const DesktopRect& r) const;
  // The overlap; all four become 0 when there is none.
  void IntersectWith(const DesktopRect& r);
  void UnionWith(const DesktopRect& r);
  void Translate(int32_t dx, int32_t dy);
  void Extend(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Keeps the top-left corner and scales width and height.
  void Scale(double sx, double sy);

  bool operator==(const DesktopRect& other) const {
    return left_ == other.left_ && top_ == other.top_ &&
           right_ == other.right_ && bottom_ == other.bottom_;
  }

  // Left, top, right, bottom as u16 each; reading zero-extends.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;

 private:
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t right_ = 0;
  int32_t bottom_ = 0;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_GEOMETRY_H_
