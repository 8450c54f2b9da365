// The Qt region pump over a QRegion. Regions are made only inside the
// square kRegionBound around the origin (see WBViewsRegionFactory), so no
// answer ever scans more than that square. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_QREGION_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_QREGION_WRAPPER_H_

#include <QRegion>

#include "meeting/whiteboard/views/ui_base/wb_region_pump.h"

namespace wb {

class QRegionWrapper : public uibase::WbRegionPump {
 public:
  QRegionWrapper() = default;
  explicit QRegionWrapper(const QRegion& region) : region_(region) {}

  int GetKind() const override;
  bool IsEmpty() const override;
  // As IsEmpty.
  bool IsNull() const override;
  // The rectangle overlaps the region.
  bool Contains(const gfx::Rect& rect) const override;
  bool Contains(const gfx::Point& point) const override;
  // Stops where the region would leave the 32-bit coordinates.
  void Translate(int dx, int dy) override;
  bool Intersects(const gfx::Rect& rect) const override;
  bool Equals(const uibase::WbRegionPump& other) const override;
  // Sizes saturated so that origin + size stays a 32-bit number.
  gfx::Rect BoundingRect() const override;

  const QRegion& region() const { return region_; }

 private:
  QRegion region_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_QREGION_WRAPPER_H_
