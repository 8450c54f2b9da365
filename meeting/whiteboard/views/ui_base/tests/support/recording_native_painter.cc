/*
 * Stores the rectangle before running the optional callback, which therefore already finds it last
 * in the list.
 */
#include "meeting/whiteboard/views/ui_base/tests/support/recording_native_painter.h"

namespace wb {
namespace uibase {
namespace testing {

void RecordingNativePainter::RepaintRect(const gfx::Rect& rect) {
  repaints.push_back(rect);
  if (on_repaint)
    on_repaint(rect);
}

}  // namespace testing
}  // namespace uibase
}  // namespace wb
