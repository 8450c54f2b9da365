// The Qt region factory: Qt regions of polygons, rectangles and ellipses
// (within the square of bounded_region.h), or with an inner kind-1 factory
// what that one makes. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_REGION_FACTORY_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_REGION_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {

class WBViewsRegionFactory : public uibase::WbRegionPumpFactory {
 public:
  explicit WBViewsRegionFactory(bool skia_fallback);
  ~WBViewsRegionFactory() override;

  // Fill rule 0 odd-even, 1 winding; fewer than two points: empty.
  std::unique_ptr<uibase::WbRegionPump> CreateRegionFromPolygon(
      const std::vector<gfx::Point>& points,
      int fill_rule) override;
  // Shape 0 the rectangle, 1 the ellipse inscribed in it; a width or
  // height not above 0: empty.
  std::unique_ptr<uibase::WbRegionPump> CreateRegionFromRect(
      const gfx::Rect& rect,
      int shape) override;
  // A Qt region's copy; other kinds: null.
  std::unique_ptr<uibase::WbRegionPump> CopyRegion(
      const uibase::WbRegionPump& region) override;

  uibase::SkiaWbRegionPumpFactory* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<uibase::SkiaWbRegionPumpFactory> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_REGION_FACTORY_H_
