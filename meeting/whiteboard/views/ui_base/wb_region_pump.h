// An integer pixel region of one back end. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_PUMP_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_PUMP_H_

#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {
namespace uibase {

class WbRegionPump {
 public:
  virtual ~WbRegionPump() = default;
  virtual int GetKind() const = 0;
  // Covers no pixel.
  virtual bool IsEmpty() const = 0;
  // Qt answers like IsEmpty, Skia always false.
  virtual bool IsNull() const = 0;
  // Qt: the rectangle overlaps the region; Skia: it lies wholly inside.
  virtual bool Contains(const gfx::Rect& rect) const = 0;
  virtual bool Contains(const gfx::Point& point) const = 0;
  virtual void Translate(int dx, int dy) = 0;
  virtual bool Intersects(const gfx::Rect& rect) const = 0;
  // False for a region of another kind.
  virtual bool Equals(const WbRegionPump& other) const = 0;
  // (0, 0, 0, 0) when empty.
  virtual gfx::Rect BoundingRect() const = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_REGION_PUMP_H_
