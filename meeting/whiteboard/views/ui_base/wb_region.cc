#include "meeting/whiteboard/views/ui_base/wb_region.h"

#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_region_skia.h"

namespace wb {
namespace uibase {
namespace {

std::unique_ptr<WbRegionPump> CopyOf(const WbRegionPump* pump) {
  WbRegionPumpFactory* factory = GetRegionPumpFactory();
  return factory && pump ? factory->CopyRegion(*pump) : nullptr;
}

}  // namespace

WbRegion::WbRegion(int x, int y, int width, int height, int shape) {
  if (WbRegionPumpFactory* factory = GetRegionPumpFactory())
    pump_ =
        factory->CreateRegionFromRect(gfx::Rect(x, y, width, height), shape);
}

WbRegion::WbRegion(const gfx::Rect& rect) {
  if (WbRegionPumpFactory* factory = GetRegionPumpFactory())
    pump_ = factory->CreateRegionFromRect(rect, kRegionShapeEllipse);
  else
    pump_ = WbRegionSkia::FromRect(rect);
}

WbRegion::WbRegion(const std::vector<gfx::Point>& polygon) {
  if (WbRegionPumpFactory* factory = GetRegionPumpFactory())
    pump_ = factory->CreateRegionFromPolygon(polygon, kFillRuleOddEven);
}

WbRegion::WbRegion(const WbRegion& other) : pump_(CopyOf(other.pump_.get())) {}

WbRegion& WbRegion::operator=(const WbRegion& other) {
  if (this != &other)
    pump_ = CopyOf(other.pump_.get());
  return *this;
}

WbRegion::~WbRegion() = default;

int WbRegion::GetKind() const {
  return pump_ ? pump_->GetKind() : 0;
}

bool WbRegion::IsEmpty() const {
  return !pump_ || pump_->IsEmpty();
}

bool WbRegion::IsNull() const {
  return !pump_ || pump_->IsNull();
}

bool WbRegion::Contains(const gfx::Point& point) const {
  return pump_ && pump_->Contains(point);
}

bool WbRegion::Contains(const gfx::Rect& rect) const {
  return pump_ && pump_->Contains(rect);
}

void WbRegion::Translate(int dx, int dy) {
  if (pump_)
    pump_->Translate(dx, dy);
}

bool WbRegion::Intersects(const gfx::Rect& rect) const {
  return pump_ && pump_->Intersects(rect);
}

bool WbRegion::Equals(const WbRegion& other) const {
  return pump_ && other.pump_ && pump_->Equals(*other.pump_);
}

gfx::Rect WbRegion::BoundingRect() const {
  return pump_ ? pump_->BoundingRect() : gfx::Rect();
}

}  // namespace uibase
}  // namespace wb
