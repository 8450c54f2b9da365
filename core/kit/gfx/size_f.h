// A floating-point size. A negative (or NaN) width or height is stored as 0.
#ifndef GFX_SIZE_F_H_
#define GFX_SIZE_F_H_

#include <ostream>
#include <string>

#include "gfx/size.h"

namespace gfx {

class SizeF {
 public:
  constexpr SizeF() = default;
  constexpr SizeF(float width, float height)
      : width_(Clamp(width)), height_(Clamp(height)) {}
  constexpr explicit SizeF(const Size& size)
      : width_(static_cast<float>(size.width())),
        height_(static_cast<float>(size.height())) {}

  constexpr float width() const { return width_; }
  constexpr float height() const { return height_; }
  void set_width(float width) { width_ = Clamp(width); }
  void set_height(float height) { height_ = Clamp(height); }

  void SetSize(float width, float height) {
    set_width(width);
    set_height(height);
  }
  void Enlarge(float grow_width, float grow_height) {
    SetSize(width_ + grow_width, height_ + grow_height);
  }
  void Scale(float x_scale, float y_scale) {
    SetSize(width_ * x_scale, height_ * y_scale);
  }

  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  float GetArea() const { return width_ * height_; }

  // "WxH" with six decimals.
  std::string ToString() const;

 private:
  static constexpr float Clamp(float value) { return value > 0 ? value : 0; }

  float width_ = 0;
  float height_ = 0;
};

inline bool operator==(const SizeF& lhs, const SizeF& rhs) {
  return lhs.width() == rhs.width() && lhs.height() == rhs.height();
}
inline bool operator!=(const SizeF& lhs, const SizeF& rhs) {
  return !(lhs == rhs);
}

// Integer sizes around a floating-point one, saturating at the int range.
Size ToFlooredSize(const SizeF& size);
Size ToCeiledSize(const SizeF& size);
Size ToRoundedSize(const SizeF& size);

void PrintTo(const SizeF& size, std::ostream* os);

}  // namespace gfx

#endif  // GFX_SIZE_F_H_
