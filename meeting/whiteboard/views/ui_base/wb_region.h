// An integer pixel region owning one region pump made through the registered
// region factory; a region from an integer rectangle made while no factory
// is registered is a kind-1 region all the same. Copies go through the
// factory. Without a pump a region is empty and contains nothing. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_H_

#include <memory>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_region_pump.h"

namespace wb {
namespace uibase {

class WbRegion {
 public:
  // Shape 0 rectangle, 1 inscribed ellipse.
  WbRegion(int x, int y, int width, int height, int shape);
  // The inscribed ellipse (shape 1).
  explicit WbRegion(const gfx::Rect& rect);
  // Odd-even.
  explicit WbRegion(const std::vector<gfx::Point>& polygon);
  WbRegion(const WbRegion& other);
  WbRegion& operator=(const WbRegion& other);
  ~WbRegion();

  // Null without a pump.
  WbRegionPump* pump() const { return pump_.get(); }

  int GetKind() const;
  bool IsEmpty() const;
  bool IsNull() const;
  bool Contains(const gfx::Point& point) const;
  bool Contains(const gfx::Rect& rect) const;
  void Translate(int dx, int dy);
  bool Intersects(const gfx::Rect& rect) const;
  bool Equals(const WbRegion& other) const;
  gfx::Rect BoundingRect() const;

 private:
  std::unique_ptr<WbRegionPump> pump_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_H_
