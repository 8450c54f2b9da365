/*
 * Builds the owned QPainterPath from moves, lines and closes in call order.
 */
#include "meeting/whiteboard/views/qt/qpainter_path_wrapper.h"

namespace wb {

// The caller deletes the handle, while the path stays owned here.
uibase::WbNativeHandle* QPainterPathWrapper::GetNativeHandle() const {
  return new uibase::WbNativeHandle{const_cast<QPainterPath*>(&path_),
                                    uibase::kPumpKindQt};
}

int QPainterPathWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

void QPainterPathWrapper::CloseSubpath() {
  path_.closeSubpath();
}

void QPainterPathWrapper::MoveTo(const gfx::PointF& point) {
  path_.moveTo(point.x(), point.y());
}

// On an empty path a line without a MoveTo before it starts at (0, 0).
void QPainterPathWrapper::LineTo(const gfx::PointF& point) {
  path_.lineTo(point.x(), point.y());
}

}  // namespace wb
