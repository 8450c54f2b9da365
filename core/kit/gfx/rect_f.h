// A floating-point rectangle: origin (x, y) and size (width, height), the
// size never negative.
#ifndef GFX_RECT_F_H_
#define GFX_RECT_F_H_

#include <ostream>
#include <string>

#include "gfx/insets.h"
#include "gfx/point_f.h"
#include "gfx/rect.h"
#include "gfx/size_f.h"

namespace gfx {

class RectF {
 public:
  constexpr RectF() = default;
  constexpr RectF(float width, float height) : size_(width, height) {}
  constexpr RectF(float x, float y, float width, float height)
      : origin_(x, y), size_(width, height) {}
  constexpr explicit RectF(const SizeF& size) : size_(size) {}
  constexpr RectF(const PointF& origin, const SizeF& size)
      : origin_(origin), size_(size) {}
  constexpr explicit RectF(const Rect& r)
      : origin_(static_cast<float>(r.x()), static_cast<float>(r.y())),
        size_(static_cast<float>(r.width()), static_cast<float>(r.height())) {}

  constexpr float x() const { return origin_.x(); }
  constexpr float y() const { return origin_.y(); }
  constexpr float width() const { return size_.width(); }
  constexpr float height() const { return size_.height(); }
  void set_x(float x) { origin_.set_x(x); }
  void set_y(float y) { origin_.set_y(y); }
  void set_width(float width) { size_.set_width(width); }
  void set_height(float height) { size_.set_height(height); }

  constexpr const PointF& origin() const { return origin_; }
  void set_origin(const PointF& origin) { origin_ = origin; }
  constexpr const SizeF& size() const { return size_; }
  void set_size(const SizeF& size) { size_ = size; }

  constexpr float right() const { return x() + width(); }
  constexpr float bottom() const { return y() + height(); }

  void SetRect(float x, float y, float width, float height) {
    origin_.SetPoint(x, y);
    size_.SetSize(width, height);
  }

  void Inset(const Insets& insets);
  void Inset(float left, float top, float right, float bottom);
  void Offset(float horizontal, float vertical) {
    origin_.Offset(horizontal, vertical);
  }
  void Scale(float scale) { Scale(scale, scale); }
  void Scale(float x_scale, float y_scale);

  bool IsEmpty() const { return size_.IsEmpty(); }
  bool Contains(float point_x, float point_y) const;
  bool Contains(const RectF& rect) const;
  bool Intersects(const RectF& rect) const;
  void Intersect(const RectF& rect);
  void Union(const RectF& rect);

  // "x,y WxH" with six decimals.
  std::string ToString() const;

 private:
  PointF origin_;
  SizeF size_;
};

inline bool operator==(const RectF& lhs, const RectF& rhs) {
  return lhs.origin() == rhs.origin() && lhs.size() == rhs.size();
}
inline bool operator!=(const RectF& lhs, const RectF& rhs) {
  return !(lhs == rhs);
}

void PrintTo(const RectF& rect, std::ostream* os);

}  // namespace gfx

#endif  // GFX_RECT_F_H_
