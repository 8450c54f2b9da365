// The Qt path pump: a polyline over an owned QPainterPath. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_PATH_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_PATH_WRAPPER_H_

#include <QPainterPath>

#include "meeting/whiteboard/views/ui_base/wb_path_pump.h"

namespace wb {

class QPainterPathWrapper : public uibase::WbPathPump {
 public:
  QPainterPathWrapper() = default;
  explicit QPainterPathWrapper(const QPointF& start) : path_(start) {}
  explicit QPainterPathWrapper(const QPainterPath& path) : path_(path) {}

  // The handle's object is the QPainterPath.
  uibase::WbNativeHandle* GetNativeHandle() const override;
  int GetKind() const override;
  void CloseSubpath() override;
  void MoveTo(const gfx::PointF& point) override;
  void LineTo(const gfx::PointF& point) override;

  const QPainterPath& path() const { return path_; }

 private:
  QPainterPath path_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_QPAINTER_PATH_WRAPPER_H_
