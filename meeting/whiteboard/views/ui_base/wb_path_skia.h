// The kind-1 path, a QPainterPath. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_SKIA_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_SKIA_H_

#include <QPainterPath>

#include "meeting/whiteboard/views/ui_base/wb_path_pump.h"

namespace wb {
namespace uibase {

class WbPathSkia : public WbPathPump {
 public:
  WbPathSkia() = default;
  explicit WbPathSkia(const QPainterPath& path) : path_(path) {}

  // The handle's object is the QPainterPath.
  WbNativeHandle* GetNativeHandle() const override {
    return new WbNativeHandle{const_cast<QPainterPath*>(&path_), kPumpKindSkia};
  }
  int GetKind() const override { return kPumpKindSkia; }
  void CloseSubpath() override { path_.closeSubpath(); }
  void MoveTo(const gfx::PointF& point) override {
    path_.moveTo(point.x(), point.y());
  }
  void LineTo(const gfx::PointF& point) override {
    path_.lineTo(point.x(), point.y());
  }

  const QPainterPath& path() const { return path_; }

 private:
  QPainterPath path_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_SKIA_H_
