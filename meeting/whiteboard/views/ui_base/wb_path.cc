#include "meeting/whiteboard/views/ui_base/wb_path.h"

#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

std::unique_ptr<WbPathPump> CopyOf(const WbPathPump* pump) {
  WbPathPumpFactory* factory = GetPathPumpFactory();
  return factory && pump ? factory->CopyPath(*pump) : nullptr;
}

}  // namespace

WbPath::WbPath(int kind) {
  if (WbPathPumpFactory* factory = GetPathPumpFactory())
    pump_ = factory->CreatePath(kind);
}

WbPath::WbPath(int kind, const gfx::PointF& start) {
  if (WbPathPumpFactory* factory = GetPathPumpFactory())
    pump_ = factory->CreatePathAt(kind, start);
}

WbPath::WbPath(const WbPath& other) : pump_(CopyOf(other.pump_.get())) {}

WbPath& WbPath::operator=(const WbPath& other) {
  if (this != &other)
    pump_ = CopyOf(other.pump_.get());
  return *this;
}

WbPath::~WbPath() = default;

int WbPath::GetKind() const {
  return pump_ ? pump_->GetKind() : 0;
}

void WbPath::CloseSubpath() {
  if (pump_)
    pump_->CloseSubpath();
}

void WbPath::MoveTo(const gfx::PointF& point) {
  if (pump_)
    pump_->MoveTo(point);
}

void WbPath::MoveTo(float x, float y) {
  MoveTo(gfx::PointF(x, y));
}

void WbPath::LineTo(const gfx::PointF& point) {
  if (pump_)
    pump_->LineTo(point);
}

void WbPath::LineTo(float x, float y) {
  LineTo(gfx::PointF(x, y));
}

}  // namespace uibase
}  // namespace wb
