// A polyline path owning one path pump made through the registered path
// factory (none while no factory is registered or for a kind the factory does
// not make). Copies go through the factory. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_path_pump.h"

namespace wb {
namespace uibase {

class WbPath {
 public:
  explicit WbPath(int kind);
  WbPath(int kind, const gfx::PointF& start);
  WbPath(const WbPath& other);
  WbPath& operator=(const WbPath& other);
  ~WbPath();

  // Null without a pump.
  WbPathPump* pump() const { return pump_.get(); }

  // 0 without a pump.
  int GetKind() const;
  void CloseSubpath();
  void MoveTo(const gfx::PointF& point);
  void MoveTo(float x, float y);
  void LineTo(const gfx::PointF& point);
  void LineTo(float x, float y);

 private:
  std::unique_ptr<WbPathPump> pump_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PATH_H_
