// An integer size. A negative width or height is stored as 0.
#ifndef GFX_SIZE_H_
#define GFX_SIZE_H_

#include <ostream>
#include <string>

#include "gfx/safe_integer_conversions.h"

namespace gfx {

class Size {
 public:
  constexpr Size() = default;
  constexpr Size(int width, int height)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }

  void SetSize(int width, int height) {
    set_width(width);
    set_height(height);
  }

  // Grows (or with negative values shrinks) the size; saturates at the int
  // range and stays >= 0.
  void Enlarge(int grow_width, int grow_height) {
    set_width(SaturatedAdd(width_, grow_width));
    set_height(SaturatedAdd(height_, grow_height));
  }

  void SetToMin(const Size& other);
  void SetToMax(const Size& other);

  // True when either side is 0.
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  // Width times height, wide enough for any two ints.
  int64_t GetArea() const { return static_cast<int64_t>(width_) * height_; }

  // "WxH".
  std::string ToString() const;

 private:
  int width_ = 0;
  int height_ = 0;
};

inline bool operator==(const Size& lhs, const Size& rhs) {
  return lhs.width() == rhs.width() && lhs.height() == rhs.height();
}
inline bool operator!=(const Size& lhs, const Size& rhs) {
  return !(lhs == rhs);
}
inline Size operator+(Size lhs, const Size& rhs) {
  lhs.Enlarge(rhs.width(), rhs.height());
  return lhs;
}
inline Size operator-(Size lhs, const Size& rhs) {
  lhs.Enlarge(SaturatedSub(0, rhs.width()), SaturatedSub(0, rhs.height()));
  return lhs;
}

void PrintTo(const Size& size, std::ostream* os);

}  // namespace gfx

#endif  // GFX_SIZE_H_
