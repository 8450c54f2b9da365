/*
 * Does the arithmetic on Insets edge by edge, through saturating helpers so that no sum or
 * difference wraps around. The binary operators in the header copy their left side and call the
 * compound ones here.
 */
#include "gfx/insets.h"

namespace gfx {

void Insets::operator+=(const Insets& insets) {
  top_ = SaturatedAdd(top_, insets.top_);
  left_ = SaturatedAdd(left_, insets.left_);
  bottom_ = SaturatedAdd(bottom_, insets.bottom_);
  right_ = SaturatedAdd(right_, insets.right_);
}

void Insets::operator-=(const Insets& insets) {
  top_ = SaturatedSub(top_, insets.top_);
  left_ = SaturatedSub(left_, insets.left_);
  bottom_ = SaturatedSub(bottom_, insets.bottom_);
  right_ = SaturatedSub(right_, insets.right_);
}

// Negates by subtracting from 0 with saturation, because the lowest int has no positive
// counterpart: -2147483648 becomes 2147483647.
Insets Insets::operator-() const {
  return Insets(SaturatedSub(0, top_), SaturatedSub(0, left_),
                SaturatedSub(0, bottom_), SaturatedSub(0, right_));
}

std::string Insets::ToString() const {
  return std::to_string(top_) + "," + std::to_string(left_) + "," +
         std::to_string(bottom_) + "," + std::to_string(right_);
}

void PrintTo(const Insets& insets, std::ostream* os) {
  *os << insets.ToString();
}

}  // namespace gfx
