// Arbitrary 32-bit point lists, fill rules and rectangles with shapes into
// the Qt region factory: no crash, never more rectangles than the bounding
// square allows, and inside the square a polygon region holds exactly the
// points QPolygon::containsPoint accepts.
#include <QGuiApplication>
#include <QPolygon>
#include <QRegion>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meeting/whiteboard/views/qt/bounded_region.h"
#include "meeting/whiteboard/views/qt/qregion_wrapper.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"

namespace {

int32_t Take(const uint8_t*& data, size_t& size) {
  int32_t value = 0;
  const size_t n = size < 4 ? size : 4;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

// A row of the square holds at most one run per two edges crossing it.
void CheckBounded(const QRegion& region, int64_t edges) {
  if (region.rectCount() > 2 * int64_t{wb::kRegionBound} * (edges / 2 + 1))
    abort();
  const QRect bounds = region.boundingRect();
  if (!region.isEmpty() &&
      (bounds.left() < -wb::kRegionBound || bounds.top() < -wb::kRegionBound ||
       bounds.right() >= wb::kRegionBound ||
       bounds.bottom() >= wb::kRegionBound)) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  wb::qttest::EnsureApplication();
  const int mode = data[0];
  const int fill_rule = data[1] & 1;
  data += 2;
  size -= 2;
  wb::WBViewsRegionFactory factory(false);
  if (mode & 1) {
    const gfx::Rect rect(Take(data, size), Take(data, size), Take(data, size),
                         Take(data, size));
    auto region = factory.CreateRegionFromRect(rect, (mode >> 1) & 1);
    // An ellipse is flattened into a few hundred edges at most.
    CheckBounded(static_cast<wb::QRegionWrapper&>(*region).region(), 4096);
    region->BoundingRect();
    region->Translate(Take(data, size), Take(data, size));
    region->Contains(rect);
    region->Intersects(rect);
    return 0;
  }
  // Points; small coordinates half the time so that shapes meet the
  // sampled window.
  const bool small = (mode & 2) != 0;
  std::vector<gfx::Point> points;
  QPolygon polygon;
  while (size >= 8 && points.size() < 64) {
    int32_t x = Take(data, size);
    int32_t y = Take(data, size);
    if (small) {
      x %= 200;
      y %= 200;
    }
    points.emplace_back(x, y);
    polygon << QPoint(x, y);
  }
  auto region = factory.CreateRegionFromPolygon(points, fill_rule);
  CheckBounded(static_cast<wb::QRegionWrapper&>(*region).region(),
               static_cast<int64_t>(points.size()));
  const Qt::FillRule qrule = fill_rule ? Qt::WindingFill : Qt::OddEvenFill;
  for (int y = -200; y < 200; y += 7) {
    for (int x = -200; x < 200; x += 7) {
      if (region->Contains(gfx::Point(x, y)) !=
          (points.size() >= 2 && polygon.containsPoint(QPoint(x, y), qrule))) {
        abort();
      }
    }
  }
  return 0;
}
