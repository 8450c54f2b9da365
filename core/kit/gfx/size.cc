#include "gfx/size.h"

#include <algorithm>

namespace gfx {

void Size::SetToMin(const Size& other) {
  width_ = std::min(width_, other.width_);
  height_ = std::min(height_, other.height_);
}

void Size::SetToMax(const Size& other) {
  width_ = std::max(width_, other.width_);
  height_ = std::max(height_, other.height_);
}

std::string Size::ToString() const {
  return std::to_string(width_) + "x" + std::to_string(height_);
}

void PrintTo(const Size& size, std::ostream* os) {
  *os << size.ToString();
}

}  // namespace gfx
