// Text measurement for one font of one back end. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_PUMP_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_PUMP_H_

#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {
namespace uibase {

class WbFontMetricsPump {
 public:
  virtual ~WbFontMetricsPump() = default;
  virtual int GetKind() const = 0;
  // Advance width in pixels of `length` UTF-16 units.
  virtual int TextWidth(const char16_t* text, int length) const = 0;
  // Line height in pixels.
  virtual int Height() const = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_PUMP_H_
