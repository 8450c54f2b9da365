// The kind-1 region, a QRegion. Regions made here are always built from
// rectangles or polygons; IsNull is always false and Contains with a
// rectangle means lying wholly inside. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_SKIA_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_SKIA_H_

#include <QRegion>
#include <cstdint>
#include <memory>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_region_pump.h"

namespace wb {
namespace uibase {

// Qt's polygon regions span at most this many rows; a taller polygon makes
// an empty region (Qt would make none and leak its edge table).
inline constexpr int64_t kMaxRegionPolygonHeight = 100000;

class WbRegionSkia : public WbRegionPump {
 public:
  WbRegionSkia() = default;
  explicit WbRegionSkia(const QRegion& region) : region_(region) {}
  // Always the rectangle (no ellipse shape here).
  static std::unique_ptr<WbRegionSkia> FromRect(const gfx::Rect& rect);
  // Fill rule 1 winding, else odd-even; fewer than two points: empty.
  static std::unique_ptr<WbRegionSkia> FromPolygon(
      const std::vector<gfx::Point>& points,
      int fill_rule);

  int GetKind() const override;
  bool IsEmpty() const override;
  bool IsNull() const override;
  bool Contains(const gfx::Rect& rect) const override;
  bool Contains(const gfx::Point& point) const override;
  // Moves at most as far as keeps the region inside the 32-bit range.
  void Translate(int dx, int dy) override;
  bool Intersects(const gfx::Rect& rect) const override;
  bool Equals(const WbRegionPump& other) const override;
  gfx::Rect BoundingRect() const override;

  const QRegion& region() const { return region_; }

 private:
  QRegion region_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_SKIA_H_
