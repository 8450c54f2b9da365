// A polyline path of one back end. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_PUMP_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_PUMP_H_

#include "gfx/point_f.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {
namespace uibase {

class WbPathPump {
 public:
  virtual ~WbPathPump() = default;
  // A new record the caller deletes.
  virtual WbNativeHandle* GetNativeHandle() const = 0;
  virtual int GetKind() const = 0;
  virtual void CloseSubpath() = 0;
  // Starts a new figure.
  virtual void MoveTo(const gfx::PointF& point) = 0;
  // A straight segment from the current point.
  virtual void LineTo(const gfx::PointF& point) = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_PUMP_H_
