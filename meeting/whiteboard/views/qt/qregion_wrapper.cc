/*
 * Answers region questions by handing them to a QRegion and guards the integer arithmetic on the
 * way in and out. Rectangles pass through ToQueryRect before Qt sees them, Translate cuts its
 * offset against the bounding rectangle, and BoundingRect passes its sides through SaturatedSize.
 * These sums are made in 64 bits, so they cannot wrap before they are compared.
 */
#include "meeting/whiteboard/views/qt/qregion_wrapper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace wb {

namespace {

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
// Query rectangles are cut to this box before Qt sees them, so their right
// and bottom edges never overflow; regions lie well inside it.
constexpr int64_t kQueryBound = int64_t{1} << 30;

// False when the rectangle is empty or lies wholly outside the query box.
bool ToQueryRect(const gfx::Rect& rect, QRect* out) {
  if (rect.width() <= 0 || rect.height() <= 0)
    return false;
  const int64_t left = std::max<int64_t>(rect.x(), -kQueryBound);
  const int64_t top = std::max<int64_t>(rect.y(), -kQueryBound);
  const int64_t right =
      std::min<int64_t>(int64_t{rect.x()} + rect.width(), kQueryBound);
  const int64_t bottom =
      std::min<int64_t>(int64_t{rect.y()} + rect.height(), kQueryBound);
  // The cut can only shrink a side, so both still fit an int. With x = 2^30 - 5 a width of 20
  // becomes 5; with x = 2^30 nothing is left and the answer is false.
  if (left >= right || top >= bottom)
    return false;
  *out = QRect(static_cast<int>(left), static_cast<int>(top),
               static_cast<int>(right - left), static_cast<int>(bottom - top));
  return true;
}

int64_t SaturatedSize(int64_t origin, int64_t size) {
  if (size < 0)
    return 0;
  // At origin 2147483640 a size of 20 is cut to 7, so that origin + size is exactly kIntMax.
  if (origin > 0 && origin + size > kIntMax)
    return kIntMax - origin;
  return size;
}

}  // namespace

int QRegionWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

bool QRegionWrapper::IsEmpty() const {
  return region_.isEmpty();
}

bool QRegionWrapper::IsNull() const {
  return region_.isNull();
}

bool QRegionWrapper::Contains(const gfx::Rect& rect) const {
  QRect query;
  return ToQueryRect(rect, &query) && region_.contains(query);
}

bool QRegionWrapper::Contains(const gfx::Point& point) const {
  return region_.contains(QPoint(point.x(), point.y()));
}

void QRegionWrapper::Translate(int dx, int dy) {
  if ((dx == 0 && dy == 0) || region_.isEmpty())
    return;
  const QRect bounds = region_.boundingRect();
  // The two limits lie on either side of 0, so the clamp can shorten the offset but not reverse
  // it: with the right edge at 2147483600, dx = 100 moves the region by 47.
  const int64_t x = std::clamp<int64_t>(dx, kIntMin - bounds.left(),
                                        kIntMax - bounds.right());
  const int64_t y = std::clamp<int64_t>(dy, kIntMin - bounds.top(),
                                        kIntMax - bounds.bottom());
  region_.translate(static_cast<int>(x), static_cast<int>(y));
}

bool QRegionWrapper::Intersects(const gfx::Rect& rect) const {
  QRect query;
  return ToQueryRect(rect, &query) && region_.intersects(query);
}

bool QRegionWrapper::Equals(const uibase::WbRegionPump& other) const {
  if (other.GetKind() != uibase::kPumpKindQt)
    return false;
  const auto* qt_other = dynamic_cast<const QRegionWrapper*>(&other);
  return qt_other && region_ == qt_other->region_;
}

gfx::Rect QRegionWrapper::BoundingRect() const {
  const QRect bounds = region_.boundingRect();
  const int64_t left = bounds.left();
  const int64_t top = bounds.top();
  // QRect's right edge is the last column inside, hence the + 1. An empty region has right = left
  // - 1, which gives width 0 and an empty result.
  const int64_t width = SaturatedSize(left, int64_t{bounds.right()} - left + 1);
  const int64_t height = SaturatedSize(top, int64_t{bounds.bottom()} - top + 1);
  if (width == 0 || height == 0)
    return gfx::Rect();
  return gfx::Rect(static_cast<int>(left), static_cast<int>(top),
                   static_cast<int>(width), static_cast<int>(height));
}

}  // namespace wb
