// Space along the four edges of a rectangle: top, left, bottom, right.
#ifndef GFX_INSETS_H_
#define GFX_INSETS_H_

#include <ostream>
#include <string>

#include "gfx/safe_integer_conversions.h"

namespace gfx {

// Holds four independent ints, and negative ones are accepted: a negative edge makes Rect::Inset()
// grow the rectangle. The four-value order here is top, left, bottom, right, while Rect::Inset()
// takes left, top, right, bottom.
class Insets {
 public:
  constexpr Insets() = default;
  // Explicit, so that a plain int is not turned into insets unnoticed.
  constexpr explicit Insets(int all)
      : top_(all), left_(all), bottom_(all), right_(all) {}
  // The vertical amount comes first: Insets(2, 5) has 2 at top and bottom and 5 at left and right.
  // Rect::Inset(int, int) takes the horizontal amount first.
  constexpr Insets(int vertical, int horizontal)
      : top_(vertical),
        left_(horizontal),
        bottom_(vertical),
        right_(horizontal) {}
  constexpr Insets(int top, int left, int bottom, int right)
      : top_(top), left_(left), bottom_(bottom), right_(right) {}

  constexpr int top() const { return top_; }
  constexpr int left() const { return left_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int right() const { return right_; }

  // left + right and top + bottom, saturating at the int range.
  constexpr int width() const { return SaturatedAdd(left_, right_); }
  constexpr int height() const { return SaturatedAdd(top_, bottom_); }

  // Tests the sums and not the edges: left 3 and right -3 count as empty when top and bottom are
  // 0, although such insets still move a rectangle's origin by 3.
  bool IsEmpty() const { return width() == 0 && height() == 0; }

  void Set(int top, int left, int bottom, int right) {
    top_ = top;
    left_ = left;
    bottom_ = bottom;
    right_ = right;
  }
  void set_top(int top) { top_ = top; }
  void set_left(int left) { left_ = left; }
  void set_bottom(int bottom) { bottom_ = bottom; }
  void set_right(int right) { right_ = right; }

  void operator+=(const Insets& insets);
  void operator-=(const Insets& insets);
  Insets operator-() const;

  // "top,left,bottom,right".
  std::string ToString() const;

 private:
  int top_ = 0;
  int left_ = 0;
  int bottom_ = 0;
  int right_ = 0;
};

inline bool operator==(const Insets& lhs, const Insets& rhs) {
  return lhs.top() == rhs.top() && lhs.left() == rhs.left() &&
         lhs.bottom() == rhs.bottom() && lhs.right() == rhs.right();
}
inline bool operator!=(const Insets& lhs, const Insets& rhs) {
  return !(lhs == rhs);
}
// Taking lhs by value gives the compound operator a copy to change.
inline Insets operator+(Insets lhs, const Insets& rhs) {
  lhs += rhs;
  return lhs;
}
inline Insets operator-(Insets lhs, const Insets& rhs) {
  lhs -= rhs;
  return lhs;
}

void PrintTo(const Insets& insets, std::ostream* os);

}  // namespace gfx

#endif  // GFX_INSETS_H_
